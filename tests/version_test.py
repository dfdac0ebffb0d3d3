# SPDX-License-Identifier: MIT
"""Every place that carries the project's version carries the same one.

    version_test.py --version X.Y.Z --source DIR --build DIR --ext-library LIB [--tool TOOL]

The version of CMakeLists.txt's project line (X.Y.Z) against: the extended
library's QuanelExtVersion, the tool's --version and its manual page, the
Python package of the source tree and the one the Debian package installs,
the wheel's metadata and version module from the build backend, the Debian
packages' changelog and CPack's package version, quanel.cdef's header.  And
the literal stands in no file of the checkout but the project line (and the
CHANGELOG's history).  Standard library only.
"""

import argparse
import ctypes
import gzip
import os
import re
import subprocess
import sys
import tempfile

faults = []


def expect(where, found, wanted):
    if found != wanted:
        faults.append(f"{where}: {found!r}, not {wanted!r}")
        print("fault:", faults[-1])
    else:
        print(f"{where}: {found}")


def module_version(path):
    scope = {}
    with open(path, encoding="utf-8") as source:
        exec(compile(source.read(), path, "exec"), scope)
    return scope.get("__version__")


def first_match(pattern, text):
    found = re.search(pattern, text, re.M)
    return found.group(1) if found else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--ext-library", required=True)
    parser.add_argument("--tool")
    arguments = parser.parse_args()
    version, source, build = arguments.version, arguments.source, arguments.build

    with open(os.path.join(source, "CMakeLists.txt"), encoding="utf-8") as cmake_lists:
        expect("CMakeLists.txt", first_match(r"^project\(quanel VERSION (\S+)", cmake_lists.read()), version)

    library = ctypes.CDLL(arguments.ext_library)
    library.QuanelExtVersion.restype = ctypes.c_char_p
    expect("QuanelExtVersion", library.QuanelExtVersion().decode(), version)

    if arguments.tool:
        said = subprocess.run([arguments.tool, "--version"], check=True, capture_output=True, text=True).stdout
        expect("quanel-density --version", first_match(r"^quanel-density (\S+)$", said), version)
        with open(os.path.join(build, "cli", "quanel-density.1"), encoding="utf-8") as page:
            expect("the manual page", first_match(r'^\.TH QUANEL-DENSITY 1 "[^"]*" "quanel ([^"]*)"', page.read()),
                   version)

    # The source tree's package as the tests load it, in an interpreter of its own.
    environment = dict(os.environ, QUANEL_EXT_LIBRARY=arguments.ext_library, PYTHONDONTWRITEBYTECODE="1")
    said = subprocess.run([sys.executable, "-c", "import sys; sys.path.insert(0, sys.argv[1]); import quanel; "
                           "print(quanel.__version__, quanel.__file__)", os.path.join(source, "python")],
                          check=True, capture_output=True, text=True, env=environment).stdout.split()
    expect("quanel.__version__ (source tree)", said[0], version)
    if not said[1].startswith(os.path.join(source, "python", "quanel")):
        faults.append(f"the source tree's package was not the one imported: {said[1]}")
    generated = os.path.join(build, "python", "_version_generated.py")
    if os.path.exists(generated):
        expect("the Debian package's _version_generated.py", module_version(generated), version)

    # The wheel's metadata and version module.
    sys.path.insert(0, os.path.join(source, "python", "build_backend"))
    import quanel_build  # noqa: E402 (the backend of this source tree)
    with tempfile.TemporaryDirectory() as folder:
        dist_info = quanel_build.prepare_metadata_for_build_wheel(folder)
        with open(os.path.join(folder, dist_info, "METADATA"), encoding="utf-8") as metadata:
            expect("the wheel's METADATA", first_match(r"^Version: (\S+)$", metadata.read()), version)
        expect("the wheel's dist-info", dist_info, f"quanel-{version}.dist-info")
        module = os.path.join(folder, "_version_generated.py")
        with open(module, "w", encoding="utf-8") as out:
            out.write(quanel_build.version_module())
        expect("the wheel's _version_generated.py", module_version(module), version)

    # The Debian packages and the FFI declarations.
    changelog = os.path.join(build, "debian-doc", "changelog.gz")
    if os.path.exists(changelog):
        with gzip.open(changelog, "rt", encoding="utf-8") as text:
            expect("the Debian changelog", first_match(r"^quanel \(([^)]*)\)", text.read()), version)
    cpack = os.path.join(build, "CPackConfig.cmake")
    if os.path.exists(cpack):
        with open(cpack, encoding="utf-8") as text:
            expect("CPACK_PACKAGE_VERSION", first_match(r'^set\(CPACK_PACKAGE_VERSION "([^"]*)"\)', text.read()),
                   version)
    cdef = os.path.join(build, "quanel.cdef")
    if os.path.exists(cdef):
        with open(cdef, encoding="utf-8") as text:
            expect("quanel.cdef", first_match(r"^/\* quanel (\S+):", text.read()), version)

    # The literal's one home among the checkout's files.
    listed = subprocess.run(["git", "-C", source, "ls-files", "-z"], capture_output=True)
    if listed.returncode == 0:
        literal = re.compile(r"(?<![0-9.])%s(?![0-9])" % re.escape(version))
        for name in listed.stdout.decode().split("\0"):
            path = os.path.join(source, name)
            if not name or name == "CHANGELOG.md" or not os.path.isfile(path):
                continue
            with open(path, "rb") as content:
                text = content.read().decode("utf-8", "replace")
            for number, line in enumerate(text.split("\n"), 1):
                if literal.search(line) and not (name == "CMakeLists.txt" and line.startswith("project(quanel")):
                    faults.append(f"{name}:{number} names the version: {line.strip()}")
                    print("fault:", faults[-1])
    else:
        print("not a git checkout: the files are not searched for the version")

    if faults:
        sys.exit(f"{len(faults)} places do not carry version {version}")
    print(f"every place carries version {version}")


if __name__ == "__main__":
    main()

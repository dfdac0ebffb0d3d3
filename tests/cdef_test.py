# SPDX-License-Identifier: MIT
"""quanel.cdef as an FFI reads it, against the C compiler and the libraries.

    cdef_test.py --cdef FILE --cc CC --include DIR --work DIR [--nm NM]
                 [--library LIB]... [--luajit LUAJIT] [--no-calls] [--generator GENERATOR]

- cffi's cdef parses it; so does LuaJIT's ffi.cdef where LUAJIT is given;
- it is plain C: the C compiler takes it after <stdint.h> alone, and its
  function declarations after quanel_ext.h (a declaration of another type
  than the header's is an error);
- every struct of the headers is in it, with the size, each field's offset
  and each field's size that the C compiler gives (cffi and LuaJIT alike);
- every integer #define QUANEL_... of the headers is an enum constant of the
  same value;
- its functions are exactly the Quanel* functions the libraries export, and
  calls through cffi (and LuaJIT) give the libraries' answers (not with
  --no-calls: an instrumented library cannot be loaded into the interpreter).
And with GENERATOR (cmake/generate_cdef.py): a code group and a function
added to a copy of quanel_ext.h join the file by themselves, in both
calling conventions.
Standard library and cffi (Debian: python3-cffi).
"""

import argparse
import os
import re
import subprocess
import sys

import cffi

DENSITY = 24.059643138945951  # carbon dioxide, reference equation, 250 K, 5000 kPa

faults = []


def fault(text):
    faults.append(text)
    print("fault:", text)


def compile_c(cc, source, path, include, run=False, extra=()):
    with open(path, "w", encoding="utf-8") as out:
        out.write(source)
    command = [cc, "-std=c99", "-Wall", "-Wextra", "-Wpedantic", "-Werror", "-I", include, *extra, path]
    if run:
        program = path[:-2]
        subprocess.run(command + ["-o", program], check=True)
        return subprocess.run([program], check=True, capture_output=True, text=True).stdout
    result = subprocess.run(command + ["-fsyntax-only"], capture_output=True, text=True)
    return result


# A group of codes and a function as a later version of quanel_ext.h might add
# them: each joins quanel.cdef with no change to the generator.
ADDED_CODES = """
/* Kind of a root, as a later header might add it. */
#define QUANEL_ADDED_LIQUID 0    /* the liquid root */
#define QUANEL_ADDED_VAPOUR 1    /* the vapour root */
#define QUANEL_ADDED_UNSTABLE -2 /* between the spinodals */

"""
ADDED_FUNCTION = """
/* count saturation states at T[i]. */
QUANEL_EXT_API int64_t QUANEL_CALL QuanelAddedArray(int64_t count, const double *temperature,
                                                         uint32_t fluidCode, uint32_t variantFlag,
                                                         QuanelSaturationState *out, int32_t threads);

"""


def check_additions(arguments):
    with open(os.path.join(arguments.include, "quanel_ext.h"), encoding="utf-8") as source:
        header = source.read()
    opening, closing = '#ifdef __cplusplus\nextern "C" {', "#ifdef __cplusplus\n}"
    if header.count(opening) != 1 or header.count(closing) != 1:
        fault("quanel_ext.h has not one extern \"C\" block")
        return
    header = header.replace(opening, ADDED_CODES + opening).replace(closing, ADDED_FUNCTION + closing)
    folder = os.path.join(arguments.work, "added")
    os.makedirs(folder, exist_ok=True)
    extended = os.path.join(folder, "quanel_ext.h")
    with open(extended, "w", encoding="utf-8") as out:
        out.write(header)
    for convention in ([], ["--stdcall"]):
        output = os.path.join(folder, "quanel%s.cdef" % ("_stdcall" if convention else ""))
        subprocess.run([sys.executable, arguments.generator, output, "0.0.0", *convention,
                        os.path.join(arguments.include, "quanel.h"), extended], check=True)
        with open(output, encoding="utf-8") as text:
            cdef = text.read()
        ffi = cffi.FFI()
        ffi.cdef(cdef)
        branches = ffi.typeof("enum QuanelAdded").relements
        if branches != {"QUANEL_ADDED_LIQUID": 0, "QUANEL_ADDED_VAPOUR": 1, "QUANEL_ADDED_UNSTABLE": -2}:
            fault(f"the added codes {convention}: {branches}")
        wanted = ("int64_t %sQuanelAddedArray(int64_t count, const double *temperature, uint32_t fluidCode, "
                  "uint32_t variantFlag, QuanelSaturationState *out, int32_t threads);"
                  % ("__stdcall " if convention else ""))
        if wanted not in cdef.split("\n"):
            fault(f"the added function {convention} is not declared as: {wanted}")
        if arguments.luajit:
            result = subprocess.run([arguments.luajit, "-e", "local ffi = require('ffi'); "
                                     f"ffi.cdef(io.open({output!r}):read('*a')); "
                                     "print(tonumber(ffi.C.QUANEL_ADDED_UNSTABLE))"],
                                    capture_output=True, text=True)
            if result.stdout.strip() != "-2":
                fault(f"LuaJIT on the added declarations {convention}: {result.stdout}{result.stderr}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cdef", required=True)
    parser.add_argument("--cc", required=True)
    parser.add_argument("--include", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--nm")
    parser.add_argument("--library", action="append", default=[])
    parser.add_argument("--luajit", default="")
    parser.add_argument("--no-calls", action="store_true")
    parser.add_argument("--generator")
    arguments = parser.parse_args()
    os.makedirs(arguments.work, exist_ok=True)
    with open(arguments.cdef, encoding="utf-8") as source:
        cdef = source.read()
    headers = ""
    for name in ("quanel.h", "quanel_ext.h"):
        with open(os.path.join(arguments.include, name), encoding="utf-8") as source:
            headers += source.read()

    ffi = cffi.FFI()
    ffi.cdef(cdef)

    # Plain C, and the header's function types.
    result = compile_c(arguments.cc, "#include <stdint.h>\n" + cdef, os.path.join(arguments.work, "plain.c"),
                       arguments.include)
    if result.returncode:
        fault("the file is not plain C after <stdint.h>:\n" + result.stderr)
    functions = re.findall(r"^(?!typedef|enum|struct)[^\s{}].*?\b(\w+)\(.*\);$", cdef, re.M)
    declarations = [line for line in cdef.splitlines() if re.search(r"\b(?:%s)\(" % "|".join(functions), line)]
    result = compile_c(arguments.cc, '#include "quanel_ext.h"\n' + "\n".join(declarations) + "\n",
                       os.path.join(arguments.work, "same_types.c"), arguments.include)
    if result.returncode:
        fault("a function's declaration is not the header's:\n" + result.stderr)

    # Structs, fields and codes as the C compiler lays them out.
    structs = re.findall(r"^typedef struct (\w+) \{", headers, re.M)
    codes = re.findall(r"^\s*#\s*define\s+(QUANEL_\w+)\s+([-+]?\d+)\b", headers, re.M)
    if not structs or not codes:
        fault("no structs or no codes found in the headers")
    listed = set(ffi.list_types()[0])
    lines = ['#include <stddef.h>', '#include <stdio.h>', '#include "quanel_ext.h"', "int main(void) {"]
    expected_lua = []
    ours = []
    for struct in structs:
        if struct not in listed:
            fault(f"struct {struct} is missing")
            continue
        lines.append(f'    printf("sizeof {struct} %u\\n", (unsigned)sizeof({struct}));')
        ours.append(f"sizeof {struct} {ffi.sizeof(struct)}")
        expected_lua.append(f"sizeof {struct}")
        for field, description in ffi.typeof(struct).fields:
            lines.append(f'    printf("field {struct}.{field} %u %u\\n", (unsigned)offsetof({struct}, {field}), '
                         f'(unsigned)sizeof((({struct} *)0)->{field}));')
            ours.append(f"field {struct}.{field} {description.offset} {ffi.sizeof(description.type)}")
    constants = {}
    for tag in re.findall(r"^enum (\w+) \{", cdef, re.M):
        constants.update(ffi.typeof(f"enum {tag}").relements)
    for name, value in codes:
        lines.append(f'    printf("code {name} %lld\\n", (long long){name});')
        ours.append(f"code {name} {constants.get(name, 'missing')}")
    lines += ["    return 0;", "}", ""]
    compiled = compile_c(arguments.cc, "\n".join(lines), os.path.join(arguments.work, "layout.c"),
                         arguments.include, run=True).split("\n")[:-1]
    for theirs, mine in zip(compiled, ours):
        if theirs != mine:
            fault(f"the C compiler says '{theirs}', cffi '{mine}'")
    if len(compiled) != len(ours):
        fault(f"{len(compiled)} lines from the C program, {len(ours)} from cffi")

    # The functions are the libraries' exports.
    if arguments.nm:
        exported = set()
        for library in arguments.library:
            symbols = subprocess.run([arguments.nm, "-D", "--defined-only", library], check=True,
                                     capture_output=True, text=True).stdout
            exported |= set(re.findall(r" T (Quanel\w+)$", symbols, re.M))
        if exported != set(functions):
            fault(f"exported but not declared: {sorted(exported - set(functions))}; "
                  f"declared but not exported: {sorted(set(functions) - exported)}")

    # Calls through cffi.
    libraries = [] if arguments.no_calls else [ffi.dlopen(library) for library in arguments.library]
    if libraries:
        classic, ext = libraries[0], libraries[-1]
        density = classic.QuanelLiquidDensity(250.0, 5000.0, classic.QUANEL_CARBON_DIOXIDE, classic.QUANEL_REFERENCE)
        if density != DENSITY:
            fault(f"QuanelLiquidDensity through cffi: {density!r}")
        state = ffi.new("QuanelState *")
        status = ext.QuanelLiquidState(250.0, 5000.0, ext.QUANEL_CARBON_DIOXIDE, ext.QUANEL_REFERENCE, state)
        if (status, state.status, state.phase, state.density) != (ext.QUANEL_STATUS_OK, 0, ext.QUANEL_PHASE_LIQUID,
                                                                   DENSITY):
            fault(f"QuanelLiquidState through cffi: {status}, {state.status}, {state.phase}, {state.density!r}")
        info = ffi.new("QuanelEquationInfo *")
        ext.QuanelEquation(ext.QUANEL_NITROGEN, ext.QUANEL_GERG, info)
        if ffi.string(info.formula) != b"N2" or ffi.string(ext.QuanelPhaseText(ext.QUANEL_PHASE_LIQUID)) != b"liquid":
            fault(f"QuanelEquation or QuanelPhaseText through cffi: {ffi.string(info.formula)!r}")

    # LuaJIT: the same sizes, offsets and codes, and the same density.
    if arguments.luajit:
        lua = ["local ffi = require('ffi')", f"ffi.cdef(io.open({arguments.cdef!r}):read('*a'))"]
        wanted = []
        for line in ours:
            kind, name = line.split()[:2]
            if kind == "sizeof":
                lua.append(f"print('sizeof {name} ' .. ffi.sizeof('{name}'))")
                wanted.append(line)
            elif kind == "field":
                struct, field = name.split(".")
                lua.append(f"print('field {name} ' .. ffi.offsetof('{struct}', '{field}'))")
                wanted.append(" ".join(line.split()[:3]))
            else:
                lua.append(f"print('code {name} ' .. tonumber(ffi.C.{name}))")
                wanted.append(line)
        if libraries:
            lua.append(f"local classic = ffi.load({arguments.library[0]!r})")
            lua.append("print(string.format('density %.17g', classic.QuanelLiquidDensity(250, 5000, "
                       "classic.QUANEL_CARBON_DIOXIDE, classic.QUANEL_REFERENCE)))")
            wanted.append(f"density {DENSITY:.17g}")
        script = os.path.join(arguments.work, "cdef_test.lua")
        with open(script, "w", encoding="utf-8") as out:
            out.write("\n".join(lua) + "\n")
        said = subprocess.run([arguments.luajit, script], check=True, capture_output=True, text=True).stdout
        said = said.split("\n")[:-1]
        for theirs, mine in zip(said, wanted):
            if theirs != mine:
                fault(f"LuaJIT says '{theirs}', the C compiler '{mine}'")
        if len(said) != len(wanted):
            fault(f"{len(said)} lines from LuaJIT, {len(wanted)} expected")
    else:
        print("LuaJIT not installed: its part skipped (Debian: apt-get install luajit)")

    if arguments.generator:
        check_additions(arguments)

    if faults:
        sys.exit(f"{len(faults)} faults in {arguments.cdef}")
    print(f"{arguments.cdef}: {len(structs)} structs, {len(codes)} codes and {len(functions)} functions as the "
          f"C compiler and the libraries have them")


if __name__ == "__main__":
    main()

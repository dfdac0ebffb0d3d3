# SPDX-License-Identifier: MIT
"""Writes quanel.cdef: the public headers as an FFI's C parser reads them.

    generate_cdef.py OUTPUT VERSION [--stdcall] HEADER...

The declarations of the headers, in their order, as plain C: no comments, no
preprocessor lines, no extern "C" block, no export or calling-convention
macro.  Every run of consecutive `#define QUANEL_... <integer>` lines (the
status, phase, fluid and variant codes, and any group added later) becomes
an enum: named Quanel<Group> after the group word its names share
(QUANEL_STATUS_OK -> QuanelStatus), else after the first word of the comment
above the run ("Fluid codes." -> QuanelFluid).  The fixed-width integer types
stay as declared (int32_t, uint32_t, int64_t), which cffi and LuaJIT know.

--stdcall (32-bit Windows, whose DLLs use the stdcall convention) writes
__stdcall before each function's name, a keyword both FFIs read there.

Standard library only.
"""

import os
import re
import sys

DEFINE = re.compile(r"^\s*#\s*define\s+([A-Za-z_][A-Za-z0-9_]*)(\(.*?\))?(?:\s+(.*))?$")
INTEGER = re.compile(r"^[-+]?(?:0[xX][0-9A-Fa-f]+|[0-9]+)[uUlL]*$")
COMMENT = re.compile(r"/\*.*?\*/|//[^\n]*", re.S)


def logical_lines(text):
    """The header's lines with backslash continuations joined."""
    return text.replace("\\\n", " ").split("\n")


def strip_comments(line):
    return COMMENT.sub(" ", line).strip()


def enum_name(names, heading):
    words = [name.split("_")[1:] for name in names]
    common = [group[0] for group in words if group]
    if len(common) == len(names) and len(set(common)) == 1 and all(len(group) > 1 for group in words):
        return "Quanel" + common[0].capitalize()
    match = re.match(r"\s*([A-Za-z]+)", heading or "")
    return "Quanel" + match.group(1).capitalize() if match else None


def enum_block(defines, heading):
    """An enum of the integer defines [(name, value)]."""
    name = enum_name([d[0] for d in defines], heading)
    body = ",\n".join(f"    {d[0]} = {d[1]}" for d in defines)
    return f"enum {name} {{\n{body}\n}};" if name else f"enum {{\n{body}\n}};"


def declarations(text):
    """(blocks of plain C, macro names to drop) of one header."""
    # Each block comment on one line: a comment line alone is the heading of
    # the run of defines below it, any other comment is dropped with its line's
    # code kept.
    lines = logical_lines(re.sub(r"/\*.*?\*/", lambda m: m.group(0).replace("\n", " "), text, flags=re.S))
    blocks, code, run, heading = [], [], [], None
    dropped = set()
    depth_cplusplus = []  # for each open conditional: whether it is `#ifdef __cplusplus`

    def flush_run():
        nonlocal run
        if run:
            blocks.append(enum_block(run, heading))
            run = []

    for line in lines:
        stripped = line.strip()
        if stripped.startswith("#"):
            directive = re.match(r"#\s*(\w+)", stripped)
            word = directive.group(1) if directive else ""
            if word in ("if", "ifdef", "ifndef"):
                depth_cplusplus.append("__cplusplus" in stripped)
            elif word == "endif" and depth_cplusplus:
                depth_cplusplus.pop()
            elif word == "define":
                match = DEFINE.match(strip_comments(stripped))
                name, parameters, value = match.group(1), match.group(2), (match.group(3) or "").strip()
                if name.startswith("QUANEL_") and not parameters and INTEGER.match(value):
                    if any(code):
                        blocks.append("\n".join(code))
                        code = []
                    run.append((name, value))
                    continue
                dropped.add(name)
            flush_run()
            heading = None
            continue
        if any(depth_cplusplus):
            continue  # the extern "C" braces
        content = strip_comments(stripped)
        if not content:
            if stripped:
                # A comment line: the heading of what follows.
                heading = re.sub(r"^/\*|\*/$|^//", "", stripped).strip()
            else:
                flush_run()
                heading = None
                if code and code[-1]:
                    code.append("")  # the header's blank lines part the declarations here too
            continue
        flush_run()
        heading = None
        code.append(content)
    flush_run()
    if code:
        blocks.append("\n".join(code))
    return [block.strip("\n") for block in blocks if block.strip()], dropped


def plain_c(blocks, dropped, stdcall):
    """Drops the macro tokens, puts one declaration on a line, marks the calling convention."""
    text = "\n\n".join(blocks)
    for name in sorted(dropped, key=len, reverse=True):
        text = re.sub(rf"\b{name}\b", " ", text)
    out = []
    for block in text.split("\n\n"):
        # Continued declarations (a function's parameters over several lines)
        # joined; struct members keep their lines.
        lines = [re.sub(r"\s+", " ", line).strip() for line in block.split("\n")]
        joined, pending = [], ""
        for line in lines:
            if line.startswith("}") and pending:
                joined.append(pending)
                pending = ""
            pending = f"{pending} {line}".strip() if pending else line
            pending = re.sub(r"\(\s+", "(", pending)
            if pending.count("(") == pending.count(")") and pending.endswith((";", "{", "}", ",")):
                joined.append(pending)
                pending = ""
        if pending:
            joined.append(pending)
        result, depth = [], 0
        for line in joined:
            if stdcall and depth == 0 and line.endswith(");") and not line.startswith(("typedef", "enum")):
                line = re.sub(r"\s*(\**)\s*([A-Za-z_][A-Za-z0-9_]*)\s*\(", r" \1__stdcall \2(", line, count=1)
            line = re.sub(r"\s*\*\s*(?=[A-Za-z_])", " *", line)
            depth -= line.startswith("}")
            result.append("    " * depth + line)
            depth += line.endswith("{")
        out.append("\n".join(result))
    return "\n\n".join(block for block in out if block.strip()) + "\n"


def main(argv):
    stdcall = "--stdcall" in argv
    arguments = [a for a in argv if a != "--stdcall"]
    if len(arguments) < 3:
        sys.exit(__doc__.strip().split("\n\n")[1])
    output, version, headers = arguments[0], arguments[1], arguments[2:]
    blocks, dropped = [], set()
    for header in headers:
        with open(header, encoding="utf-8") as source:
            header_blocks, header_dropped = declarations(source.read())
        blocks.extend(header_blocks)
        dropped |= header_dropped
    names = " and ".join(os.path.basename(h) for h in headers)
    convention = ("the stdcall convention of 32-bit Windows (__stdcall)" if stdcall
                  else "the platform's C calling convention")
    text = (f"/* quanel {version}: the types, codes and functions of {names}\n"
            f"   as plain C for an FFI (cffi's cdef, LuaJIT's ffi.cdef).  The functions use\n"
            f"   {convention}.\n"
            f"   Generated from the headers, which document every declaration. */\n\n"
        + plain_c(blocks, dropped, stdcall))
    leftover = re.search(r"#|\bextern\b|\b(?:%s)\b" % "|".join(sorted(dropped)), text.split("*/", 1)[1])
    if leftover:
        sys.exit(f"generate_cdef.py: '{leftover.group(0)}' left in the declarations")
    with open(output, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


if __name__ == "__main__":
    main(sys.argv[1:])

#!/usr/bin/env python3
"""Lists the longest function bodies of the game's own code.

    python3 tools/function_lengths.py [SOURCE_ROOT] [COUNT]

Reads every .h and .cpp below src/ and tools/, drops comments and string
literals, and follows the braces: a brace opened outside any function after a
closing parenthesis (and not after "namespace", "class", "struct", "enum" or an
"=") opens a function body. Prints the COUNT longest (default 10) as
"LINES FILE:LINE SIGNATURE", the lines counted from the line of the opening
brace to the line of the closing one. Lambdas and local classes count as part of
the function they are written in.
"""
import os
import re
import sys


def strip(source):
    source = re.sub(r"//[^\n]*", "", source)
    keep_lines = lambda m: "\n" * m.group(0).count("\n")
    source = re.sub(r"/\*.*?\*/", keep_lines, source, flags=re.S)
    source = re.sub(r'R"\((.*?)\)"', lambda m: '""' + keep_lines(m), source, flags=re.S)
    source = re.sub(r'"(\\.|[^"\\\n])*"', '""', source)
    return re.sub(r"'(\\.|[^'\\\n])*'", "''", source)


def functions(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = strip(f.read())
    stack = []  # (kind, line, head)
    head = ""
    line = 1
    for ch in text:
        if ch == "\n":
            line += 1
        if ch == "{":
            h = head.strip()
            kind = "other"
            if not any(k == "function" for k, _, _ in stack):
                if re.search(r"\bnamespace\b", h) or h.startswith("extern"):
                    kind = "namespace"
                elif re.match(r"(template\s*<.*>\s*)?(class|struct|union|enum)\b", h) and "(" not in h:
                    kind = "class"
                elif ")" in h and not re.search(r"=\s*$", h):
                    kind = "function"
            stack.append((kind, line, re.sub(r"\s+", " ", h)))
            head = ""
        elif ch == "}":
            if stack:
                kind, start, signature = stack.pop()
                if kind == "function":
                    yield line - start + 1, start, signature
            head = ""
        elif ch == ";":
            head = ""
        else:
            head += ch


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    found = []
    for top in ("src", "tools"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if name.endswith((".h", ".cpp")):
                    path = os.path.join(folder, name)
                    for lines, start, signature in functions(path):
                        found.append((lines, os.path.relpath(path, root), start, signature))
    found.sort(key=lambda f: (-f[0], f[1], f[2]))
    for lines, path, start, signature in found[:count]:
        print(f"{lines} {path}:{start} {signature[-80:]}")


if __name__ == "__main__":
    main()

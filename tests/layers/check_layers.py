#!/usr/bin/env python3
"""Layer rules of the client, checked over the source tree and the libraries' links.

1. No source file that includes a Qt Widgets header (directly or through the project's own
   headers) sends a statement: no .query( / .execute( / .insertRow( / .updateRows( call, no
   QSqlQuery.
2. Nothing in src/data includes from src/shell or the desktop seam (platform/platform.h), nor
   any Qt Widgets header.
3. The data layer, deskdb and every store library link no Qt Widgets (the transitive link
   closure written by CMake at configure time).

usage: check_layers.py SOURCE_DIR QT_WIDGETS_INCLUDE_DIR LINK_CLOSURE_FILE
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
STATEMENT = re.compile(r'(?:\.|->)\s*(query|execute|insertRow|updateRows)\s*\(|\bQSqlQuery\b')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)


def main():
    src_root, widgets_dir, closure_file = sys.argv[1], sys.argv[2], sys.argv[3]
    src = os.path.join(src_root, 'src')
    widget_headers = set(os.listdir(widgets_dir)) if os.path.isdir(widgets_dir) else set()
    if not widget_headers:
        print(f'no Qt Widgets headers found in {widgets_dir}')
        return 1

    files = {}
    for folder, _, names in os.walk(src):
        for name in names:
            if name.endswith(('.h', '.cpp')):
                path = os.path.join(folder, name)
                with open(path, encoding='utf-8') as f:
                    files[os.path.normpath(path)] = f.read()

    def resolve(including, target):
        for base in (os.path.dirname(including), src):
            candidate = os.path.normpath(os.path.join(base, target))
            if candidate in files:
                return candidate
        return None

    def direct_widget_include(text):
        for kind, target in INCLUDE.findall(text):
            name = target.split('/')[-1]
            if kind == '<' and (target.startswith('QtWidgets/') or name in widget_headers):
                return target
        return None

    memo = {}

    def widget_reason(path, seen=()):
        """The include chain that brings in a Qt Widgets header, or None."""
        if path in memo:
            return memo[path]
        if path in seen:
            return None
        text = files[path]
        found = direct_widget_include(text)
        reason = f'<{found}>' if found else None
        if not reason:
            for kind, target in INCLUDE.findall(text):
                if kind != '"':
                    continue
                header = resolve(path, target)
                if header:
                    sub = widget_reason(header, seen + (path,))
                    if sub:
                        reason = f'"{target}" -> {sub}'
                        break
        memo[path] = reason
        return reason

    faults = []
    for path, text in sorted(files.items()):
        rel = os.path.relpath(path, src_root)
        code = COMMENT.sub('', text)
        reason = widget_reason(path)
        if reason:
            m = STATEMENT.search(code)
            if m:
                line = code[:m.start()].count('\n') + 1
                faults.append(f'{rel}:{line}: sends a statement ({m.group(0).strip()}) but '
                              f'includes widgets through {reason}; move it into a store')
        if rel.startswith(os.path.join('src', 'data') + os.sep):
            for kind, target in INCLUDE.findall(text):
                if target.startswith('shell/') or target == 'platform/platform.h':
                    faults.append(f'{rel}: the data layer includes "{target}"')
            if reason:
                faults.append(f'{rel}: the data layer includes widgets through {reason}')

    with open(closure_file, encoding='utf-8') as f:
        for line in f:
            target, _, links = line.strip().partition(':')
            if 'Widgets' in links:
                faults.append(f'{target} links Qt Widgets: {links.strip()}')

    for fault in faults:
        print(fault)
    if not faults:
        print(f'{len(files)} source files and the data and store libraries keep their layers')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())

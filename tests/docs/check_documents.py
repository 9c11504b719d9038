#!/usr/bin/python3
"""The README and docs/*.md as a reader follows them.

The README is a front page of at most 200 lines. Every relative link and
picture in it and in docs/*.md points at a file that exists, a link to a
section (#anchor) names a heading of the file it points at, as GitHub makes
the anchors, and every file of the source tree named in backticks exists.

Usage: check_documents.py SOURCE-DIR
Exit status 0 passed, 1 failed.
"""
import glob
import os
import re
import subprocess
import sys

FRONT_PAGE_LINES = 200

# A fenced block, also indented in a list; a code span, which may go on to
# the next line but not past the end of its paragraph.
FENCE = re.compile(r"^[ \t]*(```|~~~).*?^[ \t]*\1[^\n]*$", re.M | re.S)
CODE_SPAN = re.compile(r"`((?:[^`\n]|\n(?![ \t]*\n))+)`")
# The target of an inline link or picture: [text](target) or ![alt](target),
# the text possibly over several lines.
LINK = re.compile(r"\]\(([^()\s]+)\)")
HEADING = re.compile(r"^#{1,6}[ \t]+(.+?)[ \t#]*$", re.M)


def without_fences(text):
    """The text with its fenced code blocks blanked, lines kept."""
    return FENCE.sub(lambda m: "\n" * m.group(0).count("\n"), text)


def anchors_of(text):
    """The anchors GitHub gives the headings: lower case, punctuation
    dropped, spaces as hyphens, repeats numbered."""
    seen = {}
    anchors = set()
    for match in HEADING.finditer(without_fences(text)):
        slug = re.sub(r"[^\w\- ]", "", match.group(1).strip().lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        anchors.add(slug if count == 0 else f"{slug}-{count}")
    return anchors


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def tracked_top_folders(source):
    """The folders at the top of the tree that git tracks, or that exist."""
    try:
        names = subprocess.run(["git", "-C", source, "ls-files"], check=True,
                               capture_output=True, text=True).stdout.split("\n")
        return {name.split("/")[0] for name in names if "/" in name}
    except (OSError, subprocess.CalledProcessError):
        return {entry.name for entry in os.scandir(source)
                if entry.is_dir() and not entry.name.startswith("build")}


def check_links(source, path, text, failures):
    folder = os.path.dirname(path)
    body = CODE_SPAN.sub(lambda m: " " * len(m.group(0)), without_fences(text))
    for match in LINK.finditer(body):
        target = match.group(1)
        if re.match(r"^[a-z][a-z0-9+.-]*:", target):
            continue  # a web address or mail: not ours to check
        where = f"{os.path.relpath(path, source)}:{line_of(text, match.start())}"
        file_part, _, anchor = target.partition("#")
        linked = os.path.normpath(os.path.join(folder, file_part)) if file_part else path
        if not os.path.exists(linked):
            failures.append(f"{where}: the link {target} points at no file")
            continue
        if anchor and linked.endswith(".md"):
            with open(linked, encoding="utf-8") as f:
                if anchor not in anchors_of(f.read()):
                    failures.append(f"{where}: the link {target} names no heading of "
                                    f"{os.path.relpath(linked, source)}")


def check_named_files(source, path, text, tops, failures):
    """Paths of the tree in backticks, the first word of each span."""
    body = without_fences(text)
    for match in CODE_SPAN.finditer(body):
        words = match.group(1).split()
        if not words:
            continue
        name = words[0].removeprefix("./")
        if "/" not in name or name.endswith("/") or re.search(r"[*<>{}$~%\\]", name):
            continue
        if name.split("/")[0] not in tops:
            continue
        if not os.path.exists(os.path.join(source, name)):
            where = f"{os.path.relpath(path, source)}:{line_of(text, match.start())}"
            failures.append(f"{where}: `{name}` is not in the source tree")


def main():
    source = os.path.abspath(sys.argv[1])
    readme = os.path.join(source, "README.md")
    documents = [readme] + sorted(glob.glob(os.path.join(source, "docs", "*.md")))
    failures = []
    tops = tracked_top_folders(source)
    for path in documents:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if path == readme and text.count("\n") > FRONT_PAGE_LINES:
            failures.append(f"README.md has {text.count(chr(10))} lines; a front page has at "
                            f"most {FRONT_PAGE_LINES}, the rest goes into docs/")
        check_links(source, path, text, failures)
        check_named_files(source, path, text, tops, failures)
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print(f"{len(documents)} documents: every link and file named holds")
    return 0


if __name__ == "__main__":
    sys.exit(main())

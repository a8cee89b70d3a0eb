#!/usr/bin/env python3
"""Usage: clang-tidy-cached.py BUILD LOG UNIT...

Runs clang-tidy on each UNIT that BUILD compiles, with its compile command,
as run-clang-tidy does (a unit of another system's build is not BUILD's), and writes what it says to LOG; exits 1 when it found
anything. A unit found clean is remembered by what clang-tidy read: its
preprocessed text as clang sees it (every header it includes, our own and the
system's), its compile command, the configuration and clang-tidy's version.
The same input gives the same verdict, so a unit whose input is unchanged is
not checked again; any change to it, or to a header it includes, is. Paths
of the source and build folders are left out of the key, so another clone of
the same tree shares it. The cache lives in $XDG_CACHE_HOME (or ~/.cache)
under dbbackup/clang-tidy.
"""
import hashlib
import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def cache_folder():
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    folder = os.path.join(base, "dbbackup", "clang-tidy")
    os.makedirs(folder, exist_ok=True)
    return folder


def preprocess_arguments(entry):
    """The unit's compile command as clang -E, or None when it has none."""
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    arguments = ["clang++"]
    skip = False
    for word in words[1:]:
        if skip:
            skip = False
        elif word == "-o":
            skip = True
        elif word != "-c":
            arguments.append(word)
    # Comments kept: a NOLINT in one changes the verdict.
    return arguments + ["-E", "-C"]


def main():
    build, log, units = os.path.realpath(sys.argv[1]), sys.argv[2], sys.argv[3:]
    root = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as file:
        database = {os.path.realpath(e["file"]): e for e in json.load(file)}
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True, check=True).stdout
    configs = subprocess.run(["git", "-C", root, "ls-files", "-z", "*.clang-tidy"],
                             capture_output=True, check=True).stdout.split(b"\0")
    common = hashlib.sha256(version)
    for config in filter(None, configs):
        with open(os.path.join(root, config.decode()), "rb") as file:
            common.update(config + b"\0" + file.read())
    folder = cache_folder()

    def anonymous(data):
        # The build folder first: it may lie inside the source folder.
        return data.replace(build.encode(), b"@BUILD@").replace(root.encode(), b"@ROOT@")

    units = [unit for unit in units if os.path.realpath(unit) in database]

    def key_of(unit):
        entry = database[os.path.realpath(unit)]
        text = subprocess.run(preprocess_arguments(entry), cwd=entry["directory"],
                              capture_output=True)
        if text.returncode != 0:
            return None  # clang cannot preprocess it alone: always checked
        key = common.copy()
        key.update(anonymous((entry.get("command") or " ".join(entry["arguments"])).encode()))
        key.update(b"\0" + anonymous(unit.encode()) + b"\0" + anonymous(text.stdout))
        return key.hexdigest()

    def check(unit):
        key = key_of(unit)
        mark = os.path.join(folder, key) if key else None
        if mark and os.path.exists(mark):
            return unit, 0, b"", True
        result = subprocess.run(["clang-tidy", "-quiet", "-p", build, unit], capture_output=True)
        if result.returncode == 0 and mark:
            with open(mark, "wb"):
                pass
        return unit, result.returncode, result.stdout + result.stderr, False

    failed = reused = 0
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool, \
            open(log, "wb") as out:
        for unit, status, said, cached in pool.map(check, units):
            reused += cached
            if status != 0:
                failed += 1
                out.write(b"== " + unit.encode() + b"\n" + said)
    print(f"clang-tidy: {len(units)} units, {reused} unchanged since found clean, "
          f"{failed} with findings")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

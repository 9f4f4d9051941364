"""Reads a release's buildinfo with python3-debian's parser, as Debian's
tools read a .buildinfo, and checks it: the fields deb-buildinfo(5) gives,
an Architecture dpkg takes (the target's Debian architecture, or all where
it has none), each artifact's size and sums those of the file beside it,
every installed package at one exact version, and kwadrat's own fields
present; and that release/buildinfo.sh, the module the release's scripts
read it with, reads every field as python3-debian does.

    /usr/bin/python3 check-buildinfo.py BUILDINFO FOLDER
"""
import email.utils
import hashlib
import json
import os
import re
import subprocess
import sys

from debian import deb822

DEBIAN_FIELDS = ("Format", "Source", "Binary", "Architecture", "Version",
                 "Checksums-Md5", "Checksums-Sha1", "Checksums-Sha256",
                 "Build-Origin", "Build-Architecture", "Build-Date",
                 "Installed-Build-Depends", "Environment")
OWN_FIELDS = ("Target", "Build-Suite", "Git-Commit", "Maintainer", "Security-Contact",
              "CMake-Options", "Linked-Packages")
MODULE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "release", "buildinfo.sh")


def debian_architecture(triple):
    """The Debian architecture dpkg-architecture gives a GNU triple, or None."""
    found = subprocess.run(["dpkg-architecture", "-t", triple, "-q", "DEB_HOST_ARCH"],
                           capture_output=True, text=True, check=False)
    return found.stdout.strip() if found.returncode == 0 else None


def main(path, folder):
    with open(path, encoding="utf-8") as f:
        info = deb822.BuildInfo(f)
    problems = [f"no {field}" for field in DEBIAN_FIELDS + OWN_FIELDS if not info.get(field)]
    if info.get("Format") != "1.0":
        problems.append(f"Format {info.get('Format')}, not 1.0")
    if email.utils.parsedate_to_datetime(info["Build-Date"]) is None:
        problems.append(f"Build-Date {info['Build-Date']} is no RFC 2822 date")

    # dpkg takes an architecture of these characters (Dpkg::Arch).
    architecture = info.get("Architecture", "")
    if not re.fullmatch(r"[a-zA-Z0-9][a-zA-Z0-9-]*", architecture):
        problems.append(f"Architecture {architecture} is none dpkg takes")
    expected = debian_architecture(info.get("Target", "")) or "all"
    if architecture != expected:
        problems.append(f"Architecture {architecture}, where Target {info.get('Target')} makes it {expected}")

    # The module's reading, field by field, against python3-debian's.
    read = json.loads(subprocess.run(["sh", MODULE, "json", path], capture_output=True,
                                     text=True, check=True).stdout)
    if list(read) != list(info):
        problems.append(f"buildinfo.sh reads the fields {list(read)}, python3-debian {list(info)}")
    for field in info:
        value = info.get_as_string(field)
        lines = [line.strip() for line in value.splitlines() if line.strip()]
        if read.get(field) != (value.strip() if len(lines) <= 1 and "\n" not in value else lines):
            problems.append(f"buildinfo.sh reads {field} as {read.get(field)!r}, python3-debian as {value!r}")

    names = None
    for field, algorithm in (("Checksums-Md5", "md5"), ("Checksums-Sha1", "sha1"),
                             ("Checksums-Sha256", "sha256")):
        entries = info[field]
        listed = [entry["name"] for entry in entries]
        if names is None:
            names = listed
        elif listed != names:
            problems.append(f"{field} lists {listed}, Checksums-Md5 {names}")
        for entry in entries:
            with open(os.path.join(folder, entry["name"]), "rb") as artifact:
                data = artifact.read()
            if int(entry["size"]) != len(data) or entry[algorithm] != hashlib.new(algorithm, data).hexdigest():
                problems.append(f"{field}: {entry['name']} is not the file in {folder}")

    installed = info.relations["installed-build-depends"]
    for alternatives in installed:
        dependency = alternatives[0]
        if len(alternatives) != 1 or dependency["version"] is None or dependency["version"][0] != "=":
            problems.append(f"Installed-Build-Depends: {dependency['name']} at no one version")
    environment = dict(info.get_environment())
    if "SOURCE_DATE_EPOCH" not in environment:
        problems.append("no SOURCE_DATE_EPOCH in Environment")
    linked = [line.strip().split(":", 1)[0] for line in info.get("Linked-Packages", "").strip().splitlines()]
    if linked != names:
        problems.append(f"Linked-Packages names {linked}, the sums {names}")

    for problem in problems:
        print(f"{path}: {problem}", file=sys.stderr)
    if problems:
        return 1
    print(f"{os.path.basename(path)}: a Debian buildinfo of {', '.join(names)}, "
          f"{len(installed)} packages installed, read by python3-debian as by buildinfo.sh")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))

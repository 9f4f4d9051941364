"""Reads a release's buildinfo with python3-debian's parser, as Debian's
tools read a .buildinfo, and checks it: the fields deb-buildinfo(5) gives,
each artifact's size and sums those of the file beside it, every installed
package at one exact version, and kwadrat's own fields present.

    /usr/bin/python3 check-buildinfo.py BUILDINFO FOLDER
"""
import email.utils
import hashlib
import os
import sys

from debian import deb822

DEBIAN_FIELDS = ("Format", "Source", "Binary", "Architecture", "Version",
                 "Checksums-Md5", "Checksums-Sha1", "Checksums-Sha256",
                 "Build-Origin", "Build-Architecture", "Build-Date",
                 "Installed-Build-Depends", "Environment")
OWN_FIELDS = ("Target", "Build-Suite", "Git-Commit", "CMake-Options", "Linked-Packages")


def main(path, folder):
    with open(path, encoding="utf-8") as f:
        info = deb822.BuildInfo(f)
    problems = [f"no {field}" for field in DEBIAN_FIELDS + OWN_FIELDS if not info.get(field)]
    if info.get("Format") != "1.0":
        problems.append(f"Format {info.get('Format')}, not 1.0")
    if email.utils.parsedate_to_datetime(info["Build-Date"]) is None:
        problems.append(f"Build-Date {info['Build-Date']} is no RFC 2822 date")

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
          f"{len(installed)} packages installed, read by python3-debian")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))

"""Reads a release's buildinfo with python3-debian's parser and dpkg's own
(Dpkg::Control), as Debian's tools read a .buildinfo, and checks it: the
fields deb-buildinfo(5) gives, an Architecture dpkg takes (the target's
Debian architecture, or the one built on where it has none), Binary where
and only where a Debian package is among the files, as that package names
itself, each artifact's size and sums those of the file beside it, every
installed package at one exact version, and kwadrat's own fields present;
that Linked-Packages of a Debian package names what its program loads
(the packages of its Depends, the sole packages dpkg-shlibdeps made them
of); and that release/buildinfo.sh, the module the release's scripts read
it with, and dpkg read every field as python3-debian does.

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

DEBIAN_FIELDS = ("Format", "Source", "Architecture", "Version",
                 "Checksums-Md5", "Checksums-Sha1", "Checksums-Sha256",
                 "Build-Origin", "Build-Architecture", "Build-Date",
                 "Installed-Build-Depends", "Environment")
OWN_FIELDS = ("Target", "Build-Suite", "Git-Commit", "Maintainer", "Security-Contact",
              "CMake-Options", "Linked-Sources", "Linked-Packages")
MODULE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "release", "buildinfo.sh")


# Reads a buildinfo as dpkg-genbuildinfo's own module does and writes its
# fields as JSON, in their order.
DPKG_READER = r"""
my $info = Dpkg::Control->new(type => Dpkg::Control::CTRL_FILE_BUILDINFO);
$info->load($ARGV[0]);
print "{", join(",", map { JSON::PP->new->allow_nonref->encode($_) . ":" .
    JSON::PP->new->allow_nonref->encode($info->{$_}) } keys %$info), "}\n";
"""


def value_lines(value):
    """A field's value as its lines, each without the space around it."""
    return [line.strip() for line in value.strip().splitlines()]


def deb_field(deb, field):
    """A field of a Debian package's control file, as dpkg-deb reads it."""
    return subprocess.run(["dpkg-deb", "-f", deb, field], capture_output=True, text=True,
                          check=True).stdout.strip()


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
    expected = debian_architecture(info.get("Target", "")) or info.get("Build-Architecture")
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
    linked = dict(line.strip().split(": ", 1) for line in info.get("Linked-Packages", "").strip().splitlines())
    if list(linked) != names:
        problems.append(f"Linked-Packages names {list(linked)}, the sums {names}")

    debs = [name for name in names if name.endswith(".deb")]
    binaries = sorted(deb_field(os.path.join(folder, deb), "Package") for deb in debs)
    if info.get("Binary", "").split() != binaries:
        problems.append(f"Binary {info.get('Binary')!r}, where the Debian packages built are {binaries}")
    for deb in debs:
        # Each package of its Depends, at the architecture of the package.
        depends = sorted({f"{relation['name']}:{deb_field(os.path.join(folder, deb), 'Architecture')}"
                          for alternatives in deb822.PkgRelation.parse_relations(
                              deb_field(os.path.join(folder, deb), "Depends"))
                          for relation in alternatives})
        loaded = sorted(entry.split(" ", 1)[0] for entry in linked.get(deb, "").split(", ") if entry)
        if loaded != depends:
            problems.append(f"Linked-Packages gives {deb} {loaded}, which loads those of its Depends, {depends}")

    # dpkg's own reading: the same fields, each of the same value.
    dpkg = json.loads(subprocess.run(["perl", "-MDpkg::Control", "-MJSON::PP", "-e", DPKG_READER, path],
                                     capture_output=True, text=True, check=True).stdout)
    # Field names are matched whatever their case, as deb822 has them.
    if [name.lower() for name in dpkg] != [name.lower() for name in info]:
        problems.append(f"dpkg reads the fields {list(dpkg)}, python3-debian {list(info)}")
    for field, value in dpkg.items():
        if value_lines(value) != value_lines(info.get_as_string(field)):
            problems.append(f"dpkg reads {field} otherwise than python3-debian")

    for problem in problems:
        print(f"{path}: {problem}", file=sys.stderr)
    if problems:
        return 1
    print(f"{os.path.basename(path)}: a Debian buildinfo of {', '.join(names)}, "
          f"{len(installed)} packages installed, read by python3-debian as by dpkg and buildinfo.sh")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))

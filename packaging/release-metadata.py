#!/usr/bin/env python3
"""Writes what a release says about its own making, beside its downloads:
  BUILDINFO               the commit (full hash), SOURCE_DATE_EPOCH, the build command and
                          environment, and the Debian package and version of every tool,
                          and of every library and header package, that made a download;
  provenance.intoto.json  an in-toto v1 statement with a SLSA v1 provenance predicate
                          whose subjects are the downloads with their SHA-256.
Both are written from the same facts and hold no time of day, so the same commit built
with the same packages gives the same files.

  release-metadata.py DIR COMMIT EPOCH VERSION SIGNED(yes|no) ENVIRONMENT -- TOOL... -- PACKAGE...

DIR holds the downloads and their SHA256SUMS (the subjects are the files listed there).
TOOL is a command, found on this process's PATH, whose Debian package is named; PACKAGE a
Debian package named as it is (libraries and headers). A tool or package that is not
from an installed Debian package stops the script: the release could not name it.

  release-metadata.py --versions BUILDINFO
prints "package version" for every package a BUILDINFO names (verify-release.sh reads
it)."""

import hashlib
import json
import os
import shutil
import subprocess
import sys

BUILD_COMMAND = "scripts/release.sh"
BUILD_TYPE = "https://vessmar.vemtra.se/release/build-type/v1"
BUILDER_ID = "https://vessmar.vemtra.se/release/builder/debian-12-release-sh"


def packageOfFile(path):
    """The Debian package that installed PATH (trying the /usr-merged spellings too)."""
    real = os.path.realpath(path)
    candidates = [real, path]
    for spelling in (real, path):
        if spelling.startswith("/usr/"):
            candidates.append(spelling[len("/usr") :])
        else:
            candidates.append("/usr" + spelling)
    for candidate in candidates:
        result = subprocess.run(["dpkg-query", "-S", candidate], capture_output=True, text=True)
        if result.returncode == 0:
            # "package[:arch]: /path"; diversions and several packages are not expected here.
            return result.stdout.splitlines()[0].split(":")[0].split(",")[0].strip()
    sys.exit(f"release-metadata.py: no Debian package holds {path} ({real})")


def installedVersion(package):
    result = subprocess.run(
        ["dpkg-query", "-W", "-f=${Version} ${Architecture}", package],
        capture_output=True,
        text=True,
    )
    if result.returncode != 0 or not result.stdout.strip():
        sys.exit(f"release-metadata.py: the Debian package {package} is not installed")
    version, architecture = result.stdout.split()
    return version, architecture


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def downloads(folder):
    """The files SHA256SUMS lists, in its order."""
    names = []
    with open(os.path.join(folder, "SHA256SUMS"), encoding="utf-8") as sums:
        for line in sums:
            names.append(line.rstrip("\n").split(" ", 1)[1].lstrip(" *"))
    return names


def readVersions(buildinfo):
    """{package: version} from a BUILDINFO's Installed-Build-Depends field."""
    versions = {}
    inField = False
    with open(buildinfo, encoding="utf-8") as file:
        for line in file:
            if line.startswith("Installed-Build-Depends:"):
                inField = True
                continue
            if inField and line.startswith(" "):
                entry = line.strip().rstrip(",")
                name, _, rest = entry.partition(" (= ")
                versions[name.split(":")[0]] = rest.rstrip(")")
            elif inField:
                break
    return versions


def main(argv):
    if len(argv) == 3 and argv[1] == "--versions":
        for name, version in sorted(readVersions(argv[2]).items()):
            print(name, version)
        return
    separators = [i for i, arg in enumerate(argv) if arg == "--"]
    if len(argv) < 8 or len(separators) != 2 or separators[0] != 7:
        sys.exit(__doc__)
    folder, commit, epoch, version, signed, environment = argv[1:7]
    tools = argv[separators[0] + 1 : separators[1]]
    named = argv[separators[1] + 1 :]

    packages = set(named)
    for tool in tools:
        found = shutil.which(tool)
        if found is None:
            sys.exit(f"release-metadata.py: {tool} is not on PATH ({os.environ.get('PATH')})")
        packages.add(packageOfFile(found))
    versions = {name: installedVersion(name) for name in sorted(packages)}

    with open(os.path.join(folder, "BUILDINFO"), "w", encoding="utf-8", newline="\n") as out:
        out.write("Format: vessmar-buildinfo 1\n")
        out.write("Source: vessmar\n")
        out.write(f"Version: {version}\n")
        out.write(f"Commit: {commit}\n")
        out.write(f"Source-Date-Epoch: {epoch}\n")
        out.write(f"Build-Command: {BUILD_COMMAND}\n")
        out.write(f"Build-Environment: {environment}\n")
        out.write(f"Code-Signed: {signed}\n")
        out.write("Installed-Build-Depends:\n")
        lines = [f" {name}:{arch} (= {ver})" for name, (ver, arch) in versions.items()]
        out.write(",\n".join(lines) + "\n")

    statement = {
        "_type": "https://in-toto.io/Statement/v1",
        "subject": [
            {"name": name, "digest": {"sha256": sha256(os.path.join(folder, name))}}
            for name in downloads(folder)
        ],
        "predicateType": "https://slsa.dev/provenance/v1",
        "predicate": {
            "buildDefinition": {
                "buildType": BUILD_TYPE,
                "externalParameters": {
                    "source": {"commit": commit},
                    "command": BUILD_COMMAND,
                    "codeSigned": signed == "yes",
                },
                "internalParameters": {
                    "SOURCE_DATE_EPOCH": epoch,
                    "environment": environment,
                },
                "resolvedDependencies": [
                    {"name": "vessmar", "digest": {"gitCommit": commit}},
                ]
                + [
                    {"uri": f"pkg:deb/debian/{name}@{ver}?arch={arch}", "name": name}
                    for name, (ver, arch) in versions.items()
                ],
            },
            "runDetails": {
                "builder": {"id": BUILDER_ID},
                "metadata": {
                    "invocationId": f"{commit}/{'signed' if signed == 'yes' else 'unsigned'}"
                },
            },
        },
    }
    with open(
        os.path.join(folder, "provenance.intoto.json"), "w", encoding="utf-8", newline="\n"
    ) as out:
        json.dump(statement, out, indent=2, sort_keys=False)
        out.write("\n")


if __name__ == "__main__":
    main(sys.argv)

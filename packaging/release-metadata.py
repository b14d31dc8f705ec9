#!/usr/bin/env python3
"""Writes what a release says about its own making, beside its downloads:
  BUILDINFO               the commit (full hash), SOURCE_DATE_EPOCH, the build command and
                          environment, the Debian packages of the tools that made the
                          downloads (Build-Tools), and every Debian package on the machine
                          with its version (Installed-Build-Depends): whatever file the
                          build reads, a header, a stub packed into an installer, a Python
                          module, a font, the package that owns it is named;
  provenance.intoto.json  an in-toto v1 statement with a SLSA v1 provenance predicate
                          whose subjects are the downloads with their SHA-256.
Both are written from the same facts and hold no time of day, so the same commit built
with the same packages gives the same files.

  release-metadata.py DIR COMMIT EPOCH VERSION SIGNED(yes|no) ENVIRONMENT -- TOOL...

DIR holds the downloads and their SHA256SUMS (the subjects are the files listed there).
TOOL is a command, found on this process's PATH, whose Debian package is named as a build
tool. A tool that is not from an installed Debian package stops the script: the release
could not name it.

  release-metadata.py --compare BUILDINFO
names every package whose version here differs from BUILDINFO's, one installed on one
side only included ("package differs: NAME:ARCH, the release's VERSION, here VERSION"),
or says that all agree (verify-release.sh prints it); it always exits 0."""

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


def installedPackages():
    """{"name:arch": version} of every package whose files are on this machine (installed,
    or unpacked and not yet configured), by dpkg's database."""
    result = subprocess.run(
        ["dpkg-query", "-W", "-f=${db:Status-Status} ${Package}:${Architecture} ${Version}\n"],
        capture_output=True,
        text=True,
        check=True,
    )
    packages = {}
    for line in result.stdout.splitlines():
        status, name, version = line.split(" ")
        if status not in ("not-installed", "config-files"):
            packages[name] = version
    return packages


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
    """{"name:arch": version} from a BUILDINFO's Installed-Build-Depends field."""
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
                versions[name] = rest.rstrip(")")
            elif inField:
                break
    return versions


def compare(buildinfo):
    """Prints each package whose version differs between BUILDINFO and this machine."""
    release = readVersions(buildinfo)
    here = installedPackages()
    differ = sorted(
        name for name in release.keys() | here.keys() if release.get(name) != here.get(name)
    )
    for name in differ:
        print(
            f"package differs: {name}, the release's {release.get(name, 'not installed')},"
            f" here {here.get(name, 'not installed')}"
        )
    if not differ:
        print(
            f"packages: all {len(release)} that BUILDINFO names have its versions here,"
            " and no other is installed"
        )


def main(argv):
    if len(argv) == 3 and argv[1] == "--compare":
        compare(argv[2])
        return
    if len(argv) < 8 or argv[7] != "--" or "--" in argv[8:]:
        sys.exit(__doc__)
    folder, commit, epoch, version, signed, environment = argv[1:7]
    tools = argv[8:]

    toolPackages = set()
    for tool in tools:
        found = shutil.which(tool)
        if found is None:
            sys.exit(f"release-metadata.py: {tool} is not on PATH ({os.environ.get('PATH')})")
        toolPackages.add(packageOfFile(found))
    installed = installedPackages()

    with open(os.path.join(folder, "BUILDINFO"), "w", encoding="utf-8", newline="\n") as out:
        out.write("Format: vessmar-buildinfo 1\n")
        out.write("Source: vessmar\n")
        out.write(f"Version: {version}\n")
        out.write(f"Commit: {commit}\n")
        out.write(f"Source-Date-Epoch: {epoch}\n")
        out.write(f"Build-Command: {BUILD_COMMAND}\n")
        out.write(f"Build-Environment: {environment}\n")
        out.write(f"Code-Signed: {signed}\n")
        out.write(f"Build-Tools: {', '.join(sorted(toolPackages))}\n")
        out.write("Installed-Build-Depends:\n")
        lines = [f" {name} (= {installed[name]})" for name in sorted(installed)]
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
                    {"uri": f"pkg:deb/debian/{package}@{ver}?arch={arch}", "name": package}
                    for (package, _, arch), ver in sorted(
                        (name.partition(":"), ver) for name, ver in installed.items()
                    )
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

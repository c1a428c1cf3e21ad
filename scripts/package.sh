#!/usr/bin/env bash
# Builds the Debian package morvanta_<version>_<arch>.deb with dpkg-buildpackage (see
# debian/ and packaging/) and prints its path as the last line.
# The working tree as it is (files git tracks or would track) is copied to
# build-deb/morvanta-<version>/ and built there, so the package lands in build-deb/ (a failed
# build leaves the previous package there, but this script then ends with an error);
# PACKAGE_DIR names another folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
./scripts/install-deps.sh >&2

version="$(dpkg-parsechangelog -S Version)"
project="$(sed -n 's/^project(Morvanta VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
if [ "$version" != "$project" ]; then
  echo "package.sh: debian/changelog says $version, CMakeLists.txt $project" >&2
  exit 1
fi
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
out="${PACKAGE_DIR:-$root/build-deb}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
src="$out/morvanta-$version"
rm -rf "$src"
mkdir -p "$src"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard \
    | tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$src"
else
  tar --exclude='./build*' --exclude=./demo -cf - . | tar -xf - -C "$src"
fi
(cd "$src" && dpkg-buildpackage -b -us -uc -j"$(nproc)") >&2
deb="$out/morvanta_${version}_${arch}.deb"
[ -f "$deb" ] || { echo "package.sh: $deb was not made" >&2; exit 1; }
echo "$deb"

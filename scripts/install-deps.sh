#!/usr/bin/env bash
# Installs what Morvanta needs to build, test and run, from Debian's packages.
# Safe to run again: packages already present are left alone.
# fonts-liberation2 gives the reports Arial's metrics (Liberation Sans); poppler-utils'
# pdftotext lets the report tests read back the PDF they wrote; qt6-translations-l10n
# gives Qt's own texts in Turkish (qtbase_tr.qm); ccache lets the ordinary, sanitizer and
# package builds (and clones of the repository) reuse what another already compiled.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  firebird3.0-server-core firebird3.0-utils libfbclient2 firebird-dev
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth x11-apps imagemagick fonts-dejavu-core
  fonts-liberation2 poppler-utils
  python3-xlrd
  # The fuzz targets (scripts/fuzz.sh): clang, its libFuzzer and sanitizer runtimes, and
  # llvm-symbolizer, which names the lines of a finding's stack.
  clang libclang-rt-14-dev llvm
  # The layout of the sources (.clang-format, scripts/format-check.sh).
  clang-format
  # The Debian package (scripts/package.sh, scripts/package-test.sh): its build, its
  # checks, and what it needs at run time besides its libraries.
  debhelper lintian desktop-file-utils appstream librsvg2-bin man-db systemd
  qt6-qpa-plugins qt6-translations-l10n
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Kuruluyor: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# First-time set-up on Debian 12: installs the packages that are missing,
# configures and builds Tarsin, then runs the tarsin tool on a real file.
# Safe to run again: it installs and rebuilds only what is needed.
#
#   scripts/setup.sh            what building, testing and running need
#   scripts/setup.sh --cross    and the armhf cross build (adds dpkg's armhf
#                               architecture for its target libraries)
#   scripts/setup.sh --dev      and everything for development: benchmarks,
#                               table generators, docs, the cross build
set -euo pipefail
cd "$(dirname "$0")/.."

cross=0
dev=0
for arg in "$@"; do
    case $arg in
        --cross) cross=1 ;;
        --dev) dev=1 cross=1 ;;
        *) echo "setup.sh: unknown option '$arg'; use --cross or --dev" >&2; exit 2 ;;
    esac
done

lists="scripts/packages.txt"
[ $cross = 1 ] && lists="$lists scripts/packages-armhf.txt"
[ $dev = 1 ] && lists="$lists scripts/packages-dev.txt"
packages=$(cat $lists | grep -v '^#' | xargs)
missing=()
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    # The cross build's target libraries come through dpkg's multiarch; only
    # the cross set-up asks for a foreign architecture.
    if [ $cross = 1 ] && ! dpkg --print-foreign-architectures | grep -qx armhf; then
        $sudo dpkg --add-architecture armhf
    fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ "${TARSIN_SETUP_ONLY:-}" = 1 ] && exit 0

cmake --preset default >/dev/null
cmake --build --preset default

# A real sample: this README through base64 and back.
tool=build/default/tools/tarsin/tarsin
"$tool" encode base64 README.md > build/default/README.md.b64
"$tool" decode base64 build/default/README.md.b64 | cmp - README.md
echo "tarsin: README.md -> base64 -> README.md: identical"

# The main job: a whole mail read into its parts and its text (a multipart
# mail with an encoded subject, an RFC 2231 attachment name and a text part
# in ISO 8859-1, quoted-printable).
echo
echo "\$ tarsin message tree docs/samples/sample.eml"
"$tool" message tree docs/samples/sample.eml
echo
echo "\$ tarsin message text docs/samples/sample.eml"
"$tool" message text docs/samples/sample.eml

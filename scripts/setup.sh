#!/usr/bin/env bash
# Installs what building and testing need on a Debian 12 machine, only what is missing.
# When another install or update holds the package manager's lock, waits for it for at most
# ZIRK_APT_LOCK_WAIT seconds (default 300), then gives up with a clear message.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-wine
    libjpeg62-turbo-dev libgif-dev libsdl2-dev
    zlib1g-dev libpng-dev
    python3 python3-pil espeak-ng sox zip unzip
    xvfb xauth xdg-utils xdotool
    libx11-dev
    lirc-compat-remotes
)
lock_wait=${ZIRK_APT_LOCK_WAIT:-300}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

# apt-get waits for the dpkg lock by itself (DPkg::Lock::Timeout); the package lists' lock it
# does not wait for, so a run that fails on a lock is tried again until the time is up.
apt_get() {
    local deadline=$((SECONDS + lock_wait)) log status
    log=$(mktemp)
    while :; do
        status=0
        "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=$((deadline > SECONDS ? deadline - SECONDS : 0)) \
            "$@" 2>&1 | tee "$log" || status=$?
        if [ "$status" -eq 0 ]; then
            rm -f "$log"
            return 0
        fi
        if ! grep -q -e "Could not get lock" -e "Unable to acquire" -e "Unable to lock" "$log"; then
            rm -f "$log"
            echo "setup: apt-get $1 failed (status $status)." >&2
            exit "$status"
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            rm -f "$log"
            echo "setup: another program has held the package manager's lock for over" \
                "$lock_wait seconds (an install or an update is running)." >&2
            echo "setup: let it finish, then run this again; or wait longer with" \
                "ZIRK_APT_LOCK_WAIT=SECONDS." >&2
            exit 1
        fi
        echo "setup: the package manager is busy; trying again in 5 seconds." >&2
        sleep 5
    done
}

echo "Installing: ${missing[*]}"
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs what building and testing need on a Debian 12 machine, only what is missing.
# When another install or update holds the package manager's lock, says so once and waits for
# it for at most ZIRK_APT_LOCK_WAIT seconds (default 300), then gives up with a clear message.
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
# does not wait for, so a run that fails on a lock is tried again until the time is up. The first
# try does not wait, so that a held lock is said once, with what holds it, before any waiting;
# the tries after it keep apt-get's own lock messages to themselves.
lock_said=0
apt_get() {
    local deadline=$((SECONDS + lock_wait)) log status timeout holder waited=0
    log=$(mktemp)
    while :; do
        status=0
        timeout=0
        [ "$waited" -eq 0 ] || timeout=$((deadline > SECONDS ? deadline - SECONDS : 0))
        if [ "$lock_said" -eq 0 ]; then
            "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=$timeout "$@" 2>&1 | tee "$log" ||
                status=$?
        else
            "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=$timeout "$@" >"$log" 2>&1 ||
                status=$?
            grep -q -e "Could not get lock" -e "Unable to acquire" -e "Unable to lock" "$log" ||
                cat "$log"
        fi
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
        if [ "$lock_said" -eq 0 ]; then
            holder=$(grep -o -m1 "held by process [0-9]* ([^)]*)" "$log" || true)
            echo "setup: another install or update${holder:+ (the lock is $holder)} holds the" \
                "package manager's lock; waiting up to $lock_wait seconds" \
                "(ZIRK_APT_LOCK_WAIT) for it to finish, to install: ${missing[*]}" >&2
            lock_said=1
        fi
        waited=1
        sleep 2
    done
}

echo "Installing: ${missing[*]}"
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"

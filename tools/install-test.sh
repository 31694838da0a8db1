#!/usr/bin/env bash
# The game as a player gets it. Builds the .deb (tools/package.sh), makes a fresh Debian 12
# root (debootstrap, minbase) from this machine's Debian mirror, installs the .deb there with
# apt-get so that apt pulls its dependencies, starts the installed game on a private Xvfb by
# its desktop entry's Exec line, waits for the intro on the screen, closes the window and
# expects exit code 0; starts the terminal program in a tmux pane, waits for its intro, ends it
# with Ctrl+C and expects 0. Then purges the package and checks that none of its files and folders
# is left. Needs root (debootstrap, chroot, mount) and the network to the mirror; everything
# it makes stays under build/install-test.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  echo "install-test: needs root (debootstrap, chroot, mount)" >&2
  exit 1
fi
work=build/install-test
root=$work/root
step() { printf '\n== %s (at %d s)\n' "$*" "$SECONDS"; }

unmount() {
  for point in "$root/dev/pts" "$root/proc"; do
    if mountpoint -q "$point" 2>/dev/null; then umount "$point"; fi
  done
}
trap unmount EXIT

# The first Debian mirror apt is configured with here (one-line or deb822 sources).
debian_mirror() {
  {
    grep -hsE '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
      sed -E 's/\[[^]]*\]//' | awk '{print $2}'
    grep -hsE '^[[:space:]]*URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}'
  } | grep -v -- '-security' | head -n 1
}

step "the driver that plays the installed game"
cmake --preset default >/dev/null
cmake --build --preset default --target e2e_installed_game
driver=build/default/tests/window/e2e_installed_game

step "the package"
# Appending: a standard error that goes to a file (a CI log) is written on, not emptied.
deb=$(tools/package.sh "$work/package" | tee -a /dev/stderr | tail -n 1)
deb_name=$(basename "$deb")

mirror=$(debian_mirror)
mirror=${mirror:-http://deb.debian.org/debian}
step "a fresh Debian 12 root from $mirror"
unmount
rm -rf --one-file-system "$root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  { tail -n 20 "$work/debootstrap.log"; exit 1; }
mount -t proc proc "$root/proc"
mount --bind /dev/pts "$root/dev/pts"  # apt's log of the package scripts' output needs a terminal
in_root() { DEBIAN_FRONTEND=noninteractive chroot "$root" "$@"; }

step "apt-get install $deb_name"
cp "$deb" "$root/tmp/$deb_name"
in_root apt-get update -q >/dev/null
in_root apt-get install -y -q "/tmp/$deb_name" | grep -E 'newly installed|^Setting up gloamfiend'
rm "$root/tmp/$deb_name"

step "the game, started by its desktop entry's Exec line"
exec_line=$(sed -n 's/^Exec=//p' "$root"/usr/share/applications/*.desktop)
echo "Exec=$exec_line"
"$driver" /usr/sbin/chroot "$root" /bin/sh -c "exec $exec_line"

step "the terminal program, in a tmux pane of 80x24: the intro, then Ctrl+C"
socket=$(realpath "$work")/tmux
code_file=$(realpath "$work")/term-code
rm -f "$code_file"
pane() { tmux -S "$socket" -f /dev/null "$@"; }
pane new-session -d -x 80 -y 24 \
  "env -i TERM=xterm-256color LANG=C.UTF-8 /usr/sbin/chroot $(realpath "$root") /usr/games/gloamfiend-term; echo \$? > $code_file; sleep 600"
wait_until() { for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done; return 1; }
if ! wait_until sh -c "tmux -S '$socket' capture-pane -p | grep -q 'right?'"; then
  echo "gloamfiend-term never showed its intro; the pane:"
  pane capture-pane -p
  pane kill-server
  exit 1
fi
pane send-keys C-c
wait_until test -s "$code_file" || true
pane kill-server
[ "$(cat "$code_file" 2>/dev/null)" = 0 ] || { echo "gloamfiend-term ended with '$(cat "$code_file" 2>/dev/null)', not 0"; exit 1; }
echo "gloamfiend-term showed its intro and ended with 0"

step "apt-get purge gloamfiend"
in_root apt-get purge -y -q gloamfiend | grep -E 'to remove|^Removing gloamfiend'
left=()
while read -r entry; do
  path=/${entry#./}
  path=${path%/}
  [ "$path" = / ] && continue
  # A folder another package also owns (/usr/share, ...) stays, rightly.
  if in_root dpkg-query -S "$path" >/dev/null 2>&1; then continue; fi
  if [ -e "$root$path" ]; then left+=("$path"); fi
done < <(dpkg-deb -c "$deb" | awk '{print $6}')
while read -r found; do left+=("${found#"$root"}"); done < <(find "$root" -path "$root/proc" -prune -o -iname '*gloamfiend*' -print)
if in_root dpkg-query -W gloamfiend >/dev/null 2>&1; then left+=("the package's dpkg record"); fi
if [ ${#left[@]} -ne 0 ]; then
  printf 'install-test: left after the purge: %s\n' "${left[@]}" >&2
  exit 1
fi
echo "nothing of the package is left"
unmount
rm -rf --one-file-system "$root"
step "install test passed"

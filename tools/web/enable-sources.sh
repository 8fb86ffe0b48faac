#!/usr/bin/env bash
# Lets `apt-get source` find Debian 12's source packages: a fresh machine lists
# only binary packages. Writes a source list of its own (once) beside the
# system's, naming the same archives the system's Debian lists name (its
# sources.list and the deb822 .sources files signed with Debian's archive key),
# and refreshes the lists. Runs apt-get directly as root, through sudo
# otherwise; does nothing when source lists are there already.
set -euo pipefail
if grep -rqsE '^(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  exit 0
fi
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
list=$(mktemp)
trap 'rm -f "$list"' EXIT
# One-line lists: every "deb" line again as "deb-src".
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$list.list" || true
fi
# deb822 lists: every stanza of Debian's own archive again, with deb-src as its type.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  awk -v RS= -v ORS='\n\n' '/debian-archive-keyring/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
done >"$list"
if [ ! -s "$list" ] && [ ! -s "$list.list" ]; then
  echo "no Debian package list found to add source lists for; add deb-src entries by hand" >&2
  exit 1
fi
echo "Adding source lists for Debian's archives, for apt-get source"
[ -s "$list" ] && "${sudo[@]}" cp "$list" /etc/apt/sources.list.d/quillrow-deb-src.sources
[ -s "$list.list" ] && "${sudo[@]}" cp "$list.list" /etc/apt/sources.list.d/quillrow-deb-src.list
rm -f "$list.list"
"${sudo[@]}" chmod 644 /etc/apt/sources.list.d/quillrow-deb-src.* 
"${sudo[@]}" apt-get update -qq

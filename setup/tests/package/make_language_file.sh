#!/bin/sh
# Makes a language file from its readable description: UTF-8 text with one entry a line becomes
# UTF-16LE with the byte-order mark FF FE and CR LF line ends, converted by iconv.
#   make_language_file.sh DESCRIPTION.txt OUTPUT.ln1
set -e
{ printf '\357\273\277'; sed 's/$/\r/' "$1"; } | iconv -f UTF-8 -t UTF-16LE > "$2.tmp"
mv "$2.tmp" "$2"

#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Tampel developers
# SPDX-License-Identifier: MIT

# Runs tampel-find and its floor on the worst case in one format; fails
# unless both succeed and write the same bytes, and some.
#   SameBytesAsFloor.sh TAMPEL_FIND FLOOR FORMAT LIST
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$1" --if 465000 --deviation 500000 --format "$3" "$4" >"$dir/program"
"$2" "$3" "$4" 465000 500000 >"$dir/floor"
test -s "$dir/program"
cmp "$dir/program" "$dir/floor"

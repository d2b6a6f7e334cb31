#!/bin/sh
# Builds bin/concord in the current directory, which holds a copy of this one.
# KIT names the kit's build tree, or the prefix under which it is installed.
set -eu

export PATH="$KIT/bin:$PATH"
export KV_INIT_FILE="$KIT/share/tessary/kit.kvd"

# The seed keeps the C names of separately translated modules apart.
export A68_NAMESEED=./seed
[ -f seed ] || printf AAAAAAA >seed

# The first time, tessary asks whether to create the database. Its exit status does not tell
# whether the build succeeded, but the program does.
rm -f bin/concord
echo y | tessary concord -i build.kvi
test -x bin/concord

#!/usr/bin/env bash
# own_network.sh <script> <arguments...>: runs a window run's script with a
# network of its own, in which only the loopback device exists (brought up).
# A game that hosts takes the game's fixed port and answers session searches
# on it: in a network of its own, a run that hosts and joins meets only its
# own games, so several such runs go side by side (and beside everything
# else) without taking each other's sessions. The script runs as the root of
# a user namespace of its own, mapped to the caller (the files it writes are
# the caller's); its X server and games start inside, so they share that
# network (the X server's abstract socket lives there too).
# tests/main/CMakeLists.txt starts a network run through this only where the
# system allows such a namespace (checked when CMake runs).
set -u
exec unshare --user --map-root-user --net bash -c \
  'ip link set lo up || { echo "own_network.sh: the loopback device did not come up"; exit 1; }
   exec bash "$@"' own_network "$@"

#!/bin/bash
# The demo mission played through game clients, checksum mode on.
#   kyvtool_lockstep_test.sh <kyvtool> <data-folder> <work-folder> <mode> [arguments]
# Modes:
#   peers <ticks> <golden-file> [<checksum>]
#                                four peers in lock-step: every tick agrees, no out-of-sync report, the four
#                                hashes are equal, and the per-tick checksums match the stored file line for
#                                line (its first <ticks> lines; KYV_UPDATE_GOLDEN=1 writes it anew); the host's
#                                recording, played in a fresh client and world, gives the same line every tick;
#                                <checksum> is what the checksums hold of each entity: state (the default) or
#                                properties
#   extra-draw <ticks> <tick>    the last peer's world generator draws once more in that tick (one where the
#                                world draws too): the run fails, names that tick and exactly one
#                                out-of-sync report is sent
#   single <ticks>               the single-player session on a local server prints the same hash twice
#   mission <ticks> <mission> [<trigger line>...]
#                                four peers on another mission: every tick agrees, no out-of-sync report, the
#                                four hashes are equal, every action of its start trigger has finished and each
#                                further "trigger <name> actions finished <n> of <m>" line stands as given
#   refused <ticks>              two peers, custom characters allowed, the second bringing the generated veteran:
#                                at the lobby's default points the server refuses its squad and kicks it, the run
#                                says so and the host plays every tick; at the highest points both play
set -eu
kyvtool=$1
data=$2
work=$3
mode=$4
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"
# A single player brings the demo squad's unit files; peers bring stock characters, as a network game does.
squad=(entities/squad/demo/soldier_1.ent entities/squad/demo/soldier_2.ent entities/squad/demo/soldier_3.ent)
stock=(characters/multiplayer/ashgrove.chr characters/multiplayer/brandt.chr characters/multiplayer/kestrel.chr)
play=("$kyvtool" play --mission missions/demo/demo.mis --squad "${squad[@]}")
peers=("$kyvtool" play --mission missions/demo/demo.mis --squad "${stock[@]}")

# The four peers of run.txt reached the tick with one hash.
fourEqualHashes() {
    [ "$(grep -c '^peer [0-3] tick '"$1"' hash ' "$work/run.txt")" -eq 4 ] || {
        echo "not four peers at tick $1" >&2
        exit 1
    }
    [ "$(grep '^peer ' "$work/run.txt" | awk '{ print $6 }' | sort -u | wc -l)" -eq 1 ] || {
        echo "the peers' hashes differ" >&2
        exit 1
    }
}

case "$mode" in
peers)
    ticks=$5
    golden=$6
    checksum=${7:-state}
    "${peers[@]}" --peers 4 --ticks "$ticks" --trace --checksum "$checksum" --record "$work/host.rec" \
        >"$work/run.txt" || {
        tail -20 "$work/run.txt" >&2
        echo "the four-peer run failed" >&2
        exit 1
    }
    fourEqualHashes "$ticks"
    grep '^tick ' "$work/run.txt" >"$work/trace.txt"
    [ "$(wc -l <"$work/trace.txt")" -eq "$ticks" ] || {
        echo "not one checksum line per tick" >&2
        exit 1
    }
    if [ "${KYV_UPDATE_GOLDEN:-}" = 1 ]; then
        cp "$work/trace.txt" "$golden"
        echo "wrote $golden"
    fi
    head -n "$ticks" "$golden" >"$work/expected.txt"
    diff "$work/expected.txt" "$work/trace.txt" >"$work/diff.txt" || {
        head -5 "$work/diff.txt" >&2
        echo "the per-tick checksums differ from $golden" >&2
        exit 1
    }
    "$kyvtool" play --replay "$work/host.rec" --ticks "$ticks" --trace --checksum "$checksum" >"$work/replay.txt" || {
        tail -5 "$work/replay.txt" >&2
        echo "the host's recording did not play to tick $ticks" >&2
        exit 1
    }
    grep '^tick ' "$work/replay.txt" | diff "$work/trace.txt" - >"$work/replay-diff.txt" || {
        head -5 "$work/replay-diff.txt" >&2
        echo "the recording played back differs from the run" >&2
        exit 1
    }
    ;;
extra-draw)
    ticks=$5
    tick=$6
    if "${peers[@]}" --peers 4 --ticks "$ticks" --extra-draw-tick "$tick" >"$work/run.txt"; then
        echo "a run with an extra draw passed" >&2
        exit 1
    fi
    grep -q "^extra draw at tick $tick\$" "$work/run.txt"
    named=$(sed -n 's/^checksums differ at tick \([0-9]*\)$/\1/p' "$work/run.txt")
    [ "$named" = "$tick" ] || {
        echo "the run did not name tick $tick: '$named'" >&2
        exit 1
    }
    [ "$(grep -c 'sent an out-of-sync report' "$work/run.txt")" -eq 1 ] || {
        echo "not exactly one out-of-sync report" >&2
        exit 1
    }
    echo "the extra draw at tick $tick was found at its tick"
    ;;
single)
    ticks=$5
    for run in first second; do
        "${play[@]}" --peers 1 --ticks "$ticks" >"$work/$run.txt"
    done
    grep -q "^peer 0 tick $ticks hash [0-9a-f]\{8\}\$" "$work/first.txt"
    cmp "$work/first.txt" "$work/second.txt"
    ;;
mission)
    ticks=$5
    "$kyvtool" play --mission "$6" --squad "${stock[@]}" --peers 4 --ticks "$ticks" >"$work/run.txt" || {
        tail -20 "$work/run.txt" >&2
        echo "the four-peer run of $6 failed" >&2
        exit 1
    }
    fourEqualHashes "$ticks"
    ! grep -q 'out-of-sync\|checksums differ' "$work/run.txt" || {
        echo "the peers fell out of step" >&2
        exit 1
    }
    grep -qE '^trigger before_first_tick actions finished ([0-9]+) of \1$' "$work/run.txt" || {
        grep '^trigger ' "$work/run.txt" >&2
        echo "the start trigger's actions did not all finish" >&2
        exit 1
    }
    for line in "${@:7}"; do
        grep -qxF "$line" "$work/run.txt" || {
            grep '^trigger ' "$work/run.txt" >&2
            echo "no line \"$line\"" >&2
            exit 1
        }
    done
    ;;
refused)
    ticks=$5
    own=(--peers 2 --custom-chars --peer-squad 1 characters/test/veteran.chr --ticks "$ticks")
    "$kyvtool" play --mission missions/demo/demo.mis --squad "${stock[0]}" "${own[@]}" --game-points 500 \
        >"$work/refused.txt" || {
        tail -20 "$work/refused.txt" >&2
        echo "the host did not play on after the kick" >&2
        exit 1
    }
    cat "$work/refused.txt"
    grep -qx "peer 1's squad refused by the server" "$work/refused.txt" || {
        echo "the refusal was not said" >&2
        exit 1
    }
    grep -qx "peer 1 kicked: You were removed from the game by the host." "$work/refused.txt" || {
        echo "the kick was not said" >&2
        exit 1
    }
    grep -q "^peer 0 tick $ticks hash [0-9a-f]\{8\}\$" "$work/refused.txt" || {
        echo "the host did not play every tick" >&2
        exit 1
    }
    ! grep -q "^peer 1 tick" "$work/refused.txt" || {
        echo "the kicked peer played" >&2
        exit 1
    }
    # The same veteran fits the highest points: the refusal above was its cost.
    "$kyvtool" play --mission missions/demo/demo.mis --squad "${stock[0]}" "${own[@]}" --game-points 150000 \
        >"$work/allowed.txt"
    ! grep -q "refused\|kicked" "$work/allowed.txt" || {
        echo "the veteran was refused within the points" >&2
        exit 1
    }
    [ "$(grep -c "^peer [01] tick $ticks hash" "$work/allowed.txt")" -eq 2 ] || {
        echo "the two peers did not both play" >&2
        exit 1
    }
    ;;
*)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
echo "lockstep $mode: ok"

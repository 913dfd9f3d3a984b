#!/usr/bin/env bash
# Plays demo/kestrune-tour.play: starts kestrune-peer on a free port, points COM2
# at it and runs kestrune headless through the play script in a fresh directory.
#   tour.sh KESTRUNE PEER SCRIPT WORKDIR [tcp|pty] [--check-tour]
# Screenshots go to WORKDIR/shots, the printed results (PDF) to WORKDIR.
# Exits with kestrune's status; with --check-tour it then checks the tour's
# database, costs and printout.
set -euo pipefail
kestrune=$(realpath "$1") peer=$(realpath "$2") script=$(realpath "$3") work=$(realpath -m "$4")
transport=${5:-tcp} check=${6:-}
rm -rf "$work"
mkdir -p "$work/windows"
cd "$work"
# A Windows directory of its own: a printer for the results, the user's settings untouched.
printf '[windows]\r\ndevice=PDF Printer,pdf,FILE:\r\n' > windows/WIN.INI
export WINDIR="$work/windows" DIALDESK_PRINT_DIR="$work" QT_QPA_PLATFORM=offscreen

if [ "$transport" = pty ]; then line=(--pty); else line=(--tcp 0); fi
"$peer" "${line[@]}" --guard-ms 0 --dial-delay 10 --transcript peer.jsonl > peer.out 2> peer.err &
peer_pid=$!
trap 'kill "$peer_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
  grep -q '^LISTENING ' peer.out 2>/dev/null && break
  sleep 0.1
done
target=$(sed -n 's/^LISTENING //p' peer.out)
target=${target#pty:}
[ -n "$target" ] || { echo "tour: kestrune-peer did not start" >&2; exit 1; }
export DOS_COM2="$target"

status=0
"$kestrune" --play "$script" --screenshots shots || status=$?
[ "$status" -eq 0 ] || { echo "tour: kestrune ended with status $status" >&2; exit "$status"; }
if [ "$check" != --check-tour ]; then
  echo "tour: ok ($(ls shots | wc -l) screenshots in $work/shots)"
  exit 0
fi

# The call stored five entries (two under A, two under S, one under T) and the editor one
# more; one call of three enquiries was counted, printed its results and left no capture file.
[ -f t00.dcf ] || { echo "tour: no database" >&2; exit 1; }
[ ! -e dir.tmp ] || { echo "tour: dir.tmp left behind" >&2; exit 1; }
total=$(od -An -tu2 -j1 -N2 t00.dcf | tr -d ' ')
[ "$total" = 6 ] || { echo "tour: the database holds $total records, not 6" >&2; exit 1; }
grep -q '^c[0-9]* e3 n5 d[0-9]*' kestrune.sta || { echo "tour: kestrune.sta: $(cat kestrune.sta)" >&2; exit 1; }
ls ./*.pdf > /dev/null 2>&1 || { echo "tour: the results were not printed" >&2; exit 1; }
[ "$(grep -c $'^\r$' saved.lst 2>/dev/null || true)" -ge 6 ] || { echo "tour: saved.lst lacks the six records" >&2; exit 1; }
for shot in call-mode modem-settings operation-settings system-settings batch-of-three locality-list names-list after-call database record-editor new-record save-database merge-file costs; do
  [ -s "shots/$shot.png" ] || { echo "tour: no screenshot $shot" >&2; exit 1; }
done
echo "tour: ok ($(ls shots | wc -l) screenshots in $work/shots)"

#!/usr/bin/env bash
# Session hook: register, start the live agent, tell the lead, leave a reminder.
set -euo pipefail

SELF_ID=${QUIB_SELF:-$(quib whoami)}
PERIOD=${PERIOD:-600}
LOG=/tmp/hook.log

quib setup "$SELF_ID" >/dev/null 2>&1 || true
QUIB_DEBUG=1 quib live start "$SELF_ID" --period "$PERIOD"
/usr/local/bin/quib send lead "session up" --deferred
if quib list --all --offline; then
  echo "listed" >>"$LOG"
fi
echo "build done" | quib send lead
quib sned lead 'typo'
exec quib poll "$SELF_ID" --timeout "${T:-500}" &
quib new-alarm "$SELF_ID" 10m "check the build" \
  --message-file /tmp/alarm.txt
quib live pulse-wait "$SECS"
notify() {
  quib ring "$1" "$SELF_ID"
}
for peer in lead reviewer; do
  env QUIB_QUIET=1 nohup quib send "$peer" --reply-to "$SELF_ID" &
done
case "${1:-}" in
  stop) quib live stop "$SELF_ID" ;;
  *) quib reply lead ;;
esac
cat <<MSG >"$LOG"
quib is not run from here
MSG
[[ -n "$SELF_ID" && $PERIOD -gt 0 ]] && command quib hook-check
COUNT=$(( $(quib list-working "$SELF_ID" | wc -l) + 1 ))
quib "$SUBCOMMAND" "$SELF_ID"
wait

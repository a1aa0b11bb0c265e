#!/usr/bin/env bash
# Keeps translations/*.ts in step with the texts of the sources.
#   scripts/translations.sh update [LUPDATE]   brings every translations/*.ts up to date with the sources: new
#                                              texts come in unfinished; texts gone from the sources stay, marked
#                                              vanished, and come back translated if the sources bring them back
#   scripts/translations.sh check [LUPDATE]    fails, naming them, when a .ts lacks a text of the sources or leaves
#                                              one untranslated
# LUPDATE defaults to Qt 6's lupdate.
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-}"
lupdate="${2:-/usr/lib/qt6/bin/lupdate}"
# The desktop program's texts, with those of the core that it shows. The command-line program is left out: it
# speaks English only, since scripts read what it prints.
sources=(src/app src/controls src/filelist src/merge src/options src/pdf src/platform)
# No line numbers in the files: they would change with every edit of the sources.
options=(-I src -source-language en -locations none -no-ui-lines -silent)

case "$mode" in
update)
    for ts in translations/*.ts; do
        "$lupdate" "${options[@]}" "${sources[@]}" -ts "$ts"
    done
    ;;
check)
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    status=0
    for ts in translations/*.ts; do
        copy="$work/$(basename "$ts")"
        cp "$ts" "$copy"
        "$lupdate" "${options[@]}" "${sources[@]}" -ts "$copy" >"$work/lupdate.log" 2>&1 || {
            cat "$work/lupdate.log"
            exit 1
        }
        python3 - "$copy" "$ts" <<'PY' || status=1
import sys
import xml.etree.ElementTree as ET

copy, name = sys.argv[1], sys.argv[2]
problems = []
for context in ET.parse(copy).getroot().iter("context"):
    context_name = context.findtext("name")
    for message in context.iter("message"):
        translation = message.find("translation")
        if translation is None or translation.get("type") == "unfinished":
            problems.append(f"  {context_name}: \"{message.findtext('source')}\"")
if problems:
    print(f"{name}: {len(problems)} message(s) of the sources not translated:")
    print("\n".join(problems))
    print("Run scripts/translations.sh update, then translate what it marks unfinished.")
    sys.exit(1)
print(f"{name}: every message of the sources translated")
PY
    done
    exit "$status"
    ;;
*)
    sed -n '2,7p' "$0" >&2
    exit 1
    ;;
esac

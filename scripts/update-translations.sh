#!/bin/sh
# Brings the Russian translation up to date with the program's texts.
#
#   scripts/update-translations.sh            update resources/translators/WardletLang_ru.ts
#   scripts/update-translations.sh FILE.ts    update another copy (the CI check uses this)
#
# It runs lupdate over every source folder (tr() in C++, and the .ui forms)
# and keeps every existing translation. New texts arrive as
# <translation type="unfinished"></translation>: write the Russian between the
# tags and delete type="unfinished" (or use Qt Linguist: linguist FILE.ts,
# "Done and Next" on each entry). Texts no longer in the sources are dropped.
# File locations are not stored, so the file only changes when texts change.
#
# The check "translations_ru" in ctest fails while any text is missing,
# unfinished or obsolete; after adding tr() texts, run this script, translate
# the new entries and commit the .ts with the code.
#
# Set LUPDATE to use a particular lupdate binary; KEEP_OBSOLETE=1 keeps texts
# that left the sources (marked vanished) instead of dropping them.
set -e
TS=$1
case $TS in /* | '') ;; *) TS=$PWD/$TS ;; esac
cd "$(dirname "$0")/.."
TS=${TS:-resources/translators/WardletLang_ru.ts}
if [ -z "$LUPDATE" ]; then
    for candidate in /usr/lib/qt6/bin/lupdate lupdate-qt6 lupdate6 lupdate; do
        if command -v "$candidate" >/dev/null 2>&1; then LUPDATE=$candidate; break; fi
    done
fi
[ -n "$LUPDATE" ] || { echo "lupdate not found (Debian: qt6-l10n-tools)" >&2; exit 2; }
OBSOLETE=-no-obsolete
[ "$KEEP_OBSOLETE" = 1 ] && OBSOLETE=
# shellcheck disable=SC2086
exec "$LUPDATE" -silent -locations none $OBSOLETE -source-language en -target-language ru_RU \
    app polling update net forms -ts "$TS"

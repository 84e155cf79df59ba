#!/usr/bin/env bash
# The bash completion of the four programs, driven as readline drives it:
# the words of a command line up to the cursor in COMP_WORDS, the function
# that `complete -p` names called, COMPREPLY read back. Needs bash-completion
# (exit 77, skipped, without it).
# Usage: completion_test.sh COMPLETION_FILE
set -uo pipefail
framework=/usr/share/bash-completion/bash_completion
[ -r "$framework" ] || { echo "bash-completion is not installed"; exit 77; }
# shellcheck disable=SC1090
source "$framework"
# shellcheck disable=SC1090
source "$1"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir adir
touch annuaire.zmk DEMO.ZMK notes.txt page.vdt

faults=0

# compopt works only under readline: here it notes what it was asked.
compopt() { options_asked+=" $*"; }

# check EXPECTED LINE: the completion of the last word of LINE (the words
# before the cursor) must be the words of EXPECTED, in any order. LINE is
# cut into COMP_WORDS as readline cuts it: at blanks, and around '='.
check()
{
    local expected=$1 line=$2 word
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMP_WORDS=()
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    local -a split=()
    for word in "${COMP_WORDS[@]}"; do
        while [[ $word == *=* ]]; do
            [[ -n ${word%%=*} ]] && split+=("${word%%=*}")
            split+=("=")
            word=${word#*=}
        done
        [[ -n $word || ${split[-1]-} != "=" ]] && split+=("$word")
    done
    COMP_WORDS=("${split[@]}")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    options_asked=""
    local registered function
    registered=$(complete -p "${COMP_WORDS[0]}" 2>/dev/null) || {
        echo "FAIL: no completion for ${COMP_WORDS[0]}"
        faults=$((faults + 1))
        return
    }
    function=$(sed -n 's/.*-F \([^ ]*\).*/\1/p' <<<"$registered")
    "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | grep -v '^$' | sort | tr '\n' ' ')
    expected=$(tr ' ' '\n' <<<"$expected" | grep -v '^$' | sort | tr '\n' ' ')
    if [ "$got" != "$expected" ]; then
        echo "FAIL: [$line]: got [$got], expected [$expected]"
        faults=$((faults + 1))
    fi
}

# korvan: its option words, in the case and with the prefix typed.
check "/COM1 /COM2 /COM3 /COM4 /COM=" "korvan /CO"
check "/com1 /com2 /com3 /com4 /com=" "korvan /co"
check "-SIL -SIL+ -SIL-" "korvan -SI"
check "/SLOW /SLOW+ /SLOW-" "korvan /COM1 /SL"
check "/?" "korvan /?"
check "--help --version" "korvan --"
check "annuaire.zmk adir DEMO.ZMK" "korvan /ZMK="
check "annuaire.zmk adir" "korvan /zmk=a"
check "" "korvan /COM="
# A word that wants its value leaves the cursor after its '='.
check "/ZMK=" "korvan /Z"
[[ $options_asked == *nospace* ]] || { echo "FAIL: /ZMK= is followed by a space"; faults=$((faults + 1)); }
# zumak: its options, KORVAN's words after -o, scripts.
check "--line" "zumak --l"
check "--option" "zumak --line --o"
check "/SIL /SIL+ /SIL-" "zumak --line -o /SI"
check "/EA /EA+ /EA- /EC /EC+ /EC- /ED /ED+ /ED- /EI /EI+ /EI- /ER /ER+ /ER-" "zumak --line --option /E"
check "cp437 utf-8" "zumak --line --page-text "
check "utf-8" "zumak --line --page-text=u"
check "annuaire.zmk adir DEMO.ZMK" "zumak --line "
check "adir notes.txt annuaire.zmk DEMO.ZMK page.vdt" "zumak --line --save-page "
# korvan-vdt: captures, standard input, serial ports.
check "--colour" "korvan-vdt --co"
check "adir page.vdt -" "korvan-vdt "
devices=$(for d in /dev/ttyUSB* /dev/ttyACM* /dev/ttyS*; do [ -e "$d" ] && echo "$d"; done)
check "$devices" "korvan-vdt /dev/tty"
# korvan-vdt's pictures, pages and sending: the values of their options.
check "--to" "korvan-vdt --t"
serial=$(for d in /dev/ttyUSB* /dev/ttyACM* /dev/ttyS* /dev/serial/by-id/*; do [ -e "$d" ] && echo "$d"; done)
check "$serial" "korvan-vdt --to "
check "$devices" "korvan-vdt --to /dev/tty"
ptys=$(for d in /dev/pts/[0-9]*; do [ -e "$d" ] && echo "$d"; done)
check "$ptys" "korvan-vdt -t /dev/pts/"
check "300 1200 4800 9600" "korvan-vdt --to /dev/ttyS0 --speed "
check "4800" "korvan-vdt --speed=4"
check "" "korvan-vdt --every "
check "text png vdt" "korvan-vdt --pages adir --format "
check "adir -" "korvan-vdt --png "
check "adir" "korvan-vdt --pages "
# minitel-sim: the values of its options.
check "300 1200 4800 9600" "minitel-sim --speed "
check "1b 2" "minitel-sim -m "
check "ws:// wss://" "minitel-sim --service w"
check "adir page.vdt" "minitel-sim --capture "
check "--screen --service --speed --start-offline" "minitel-sim --s"
check "--no-modem" "minitel-sim --n"
# korvan-modem: its options, the values of --speed, the services file's names.
check "--service --speed" "korvan-modem --s"
check "1200 4800 9600" "korvan-modem --speed "
printf '# a comment\nMINIPAVI ws://localhost:8182 echo=minitel\nMAISON tcp:box:3615\n' >services
KORVAN_SERVICES=$scratch/services check "MAISON MINIPAVI" "korvan-modem --service M"

echo "$faults faults"
[ "$faults" -eq 0 ]

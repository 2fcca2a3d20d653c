# bash completion of kelvaro: its commands, their options, the filter tabs and the settings keys.

_kelvaro_commands="toggle private add list show pin rename delete clear export import defaults help --help --version"
_kelvaro_tabs="All Pinned Text URL Code Email Files Emoji Large"
_kelvaro_keys="privateModeEnabled ignoredBundleIDs maxClips maxClipSizeKB maxClipSizeMB maxTotalSizeMB skipMaxClipsWarning hotkeyKeyCode hotkeyModifiers hotkeyLabel enableDirectPaste enableTabCycling chevronActivation showCountInMenuBar playSoundOnCopy copySoundName playSoundOnSelect selectSoundName playSoundOnPaste pasteSoundName theme panelAlignment previewSide previewPosition"

# Adds the words of $1 that start with $2, in any letter case (tabs are read in any case).
_kelvaro_add_matching() {
    local word
    for word in $1; do
        [[ ${word,,} == "${2,,}"* ]] && COMPREPLY+=("$word")
    done
}

_kelvaro() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        _kelvaro_add_matching "$_kelvaro_commands" "$cur"
        return
    fi
    local command=${COMP_WORDS[1]}
    case $command in
    private)
        ((COMP_CWORD == 2)) && _kelvaro_add_matching "on off" "$cur"
        ;;
    add)
        case $prev in
        --app) return ;;
        esac
        local word
        for word in "${COMP_WORDS[@]:2:COMP_CWORD-2}"; do
            if [[ $word == --file ]]; then
                COMPREPLY=($(compgen -f -- "$cur"))
                compopt -o filenames 2>/dev/null
                return
            fi
        done
        [[ $cur == -* ]] && _kelvaro_add_matching "--app --file" "$cur"
        ;;
    list)
        case $prev in
        --tab) _kelvaro_add_matching "$_kelvaro_tabs" "$cur"; return ;;
        --search) return ;;
        esac
        _kelvaro_add_matching "--json --tab --search" "$cur"
        ;;
    export | import)
        [[ $command == export && $cur == -* ]] && _kelvaro_add_matching "--force" "$cur"
        COMPREPLY+=($(compgen -f -- "$cur"))
        compopt -o filenames 2>/dev/null
        ;;
    defaults)
        if ((COMP_CWORD == 2)); then
            _kelvaro_add_matching "read write delete" "$cur"
        elif ((COMP_CWORD == 3)); then
            _kelvaro_add_matching "$_kelvaro_keys" "$cur"
        elif [[ ${COMP_WORDS[2]} == write ]]; then
            if ((COMP_CWORD == 4)); then
                _kelvaro_add_matching "--bool --int --string --array" "$cur"
            elif [[ $prev == --bool ]]; then
                _kelvaro_add_matching "true false" "$cur"
            fi
        fi
        ;;
    esac
}

complete -F _kelvaro kelvaro

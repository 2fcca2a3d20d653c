# fish completion of kelvaro: its commands, their options, the filter tabs and the settings keys.

set -l kelvaro_commands toggle private add list show pin rename delete clear export import defaults help
set -l kelvaro_tabs All Pinned Text URL Code Email Files Emoji Large
set -l kelvaro_keys privateModeEnabled ignoredBundleIDs maxClips maxClipSizeKB maxClipSizeMB \
    maxTotalSizeMB skipMaxClipsWarning hotkeyKeyCode hotkeyModifiers hotkeyLabel \
    enableDirectPaste enableTabCycling chevronActivation showCountInMenuBar playSoundOnCopy \
    copySoundName playSoundOnSelect selectSoundName playSoundOnPaste pasteSoundName theme \
    panelAlignment previewSide previewPosition

complete -c kelvaro -f
complete -c kelvaro -n "not __fish_seen_subcommand_from $kelvaro_commands" -l help -d 'Print a summary of the commands'
complete -c kelvaro -n "not __fish_seen_subcommand_from $kelvaro_commands" -l version -d 'Print the version'
complete -c kelvaro -n "not __fish_seen_subcommand_from $kelvaro_commands" -a toggle -d "Open or close the running application's panel"
complete -c kelvaro -n "not __fish_seen_subcommand_from $kelvaro_commands" -a private -d 'Show or set private mode'
complete -c kelvaro -n "not __fish_seen_subcommand_from $kelvaro_commands" -a add -d 'Record a copy of text, of standard input or of files'
complete -c kelvaro -n "not __fish_seen_subcommand_from $kelvaro_commands" -a list -d 'List the history, newest first'
complete -c kelvaro -n "not __fish_seen_subcommand_from $kelvaro_commands" -a show -d "Print a clip's full text"
complete -c kelvaro -n "not __fish_seen_subcommand_from $kelvaro_commands" -a pin -d 'Pin or unpin a clip'
complete -c kelvaro -n "not __fish_seen_subcommand_from $kelvaro_commands" -a rename -d 'Name a clip'
complete -c kelvaro -n "not __fish_seen_subcommand_from $kelvaro_commands" -a delete -d 'Delete a clip'
complete -c kelvaro -n "not __fish_seen_subcommand_from $kelvaro_commands" -a clear -d 'Delete every clip that is not pinned'
complete -c kelvaro -n "not __fish_seen_subcommand_from $kelvaro_commands" -a export -d 'Write the history to an export file'
complete -c kelvaro -n "not __fish_seen_subcommand_from $kelvaro_commands" -a import -d 'Merge an export file into the history'
complete -c kelvaro -n "not __fish_seen_subcommand_from $kelvaro_commands" -a defaults -d 'Read, write or delete settings'
complete -c kelvaro -n "not __fish_seen_subcommand_from $kelvaro_commands" -a help -d 'Print a summary of the commands'

complete -c kelvaro -n '__fish_seen_subcommand_from private' -a 'on off'

complete -c kelvaro -n '__fish_seen_subcommand_from add' -l app -x -d 'The application the copy is recorded from'
complete -c kelvaro -n '__fish_seen_subcommand_from add' -l file -d 'Record copied files'
complete -c kelvaro -n '__fish_seen_subcommand_from add; and __fish_contains_opt file' -F

complete -c kelvaro -n '__fish_seen_subcommand_from list' -l json -d "Print the clips in the history file's format"
complete -c kelvaro -n '__fish_seen_subcommand_from list' -l tab -x -a "$kelvaro_tabs" -d 'Keep the clips of one filter tab'
complete -c kelvaro -n '__fish_seen_subcommand_from list' -l search -x -d 'Keep the clips that contain a text'

complete -c kelvaro -n '__fish_seen_subcommand_from export' -l force -d 'Replace an existing file'
complete -c kelvaro -n '__fish_seen_subcommand_from export import' -F

complete -c kelvaro -n '__fish_seen_subcommand_from defaults; and not __fish_seen_subcommand_from read write delete' -a 'read write delete'
complete -c kelvaro -n "__fish_seen_subcommand_from defaults; and __fish_seen_subcommand_from read write delete; and not __fish_seen_subcommand_from $kelvaro_keys" -a "$kelvaro_keys"
complete -c kelvaro -n "__fish_seen_subcommand_from defaults; and __fish_seen_subcommand_from write; and __fish_seen_subcommand_from $kelvaro_keys; and not __fish_seen_argument -l bool -l int -l string -l array" -a '--bool --int --string --array'
complete -c kelvaro -n '__fish_seen_subcommand_from defaults; and __fish_seen_subcommand_from write; and __fish_seen_argument -l bool' -a 'true false'

# bash completion for pellando: its subcommands, each one's options, the
# mesh names of the scene given to `creases --mesh`, the exports of
# `pellando call`, and file names. Everything is asked of the program being
# completed, when completing, so the completion follows it as it grows:
#   pellando help                  the subcommands ("  NAME  summary" lines)
#   pellando help SUB              its usage: the options, and which take a value
#   pellando help call             the exports ("  NAME  arguments" lines)
#   pellando meshes SCENE --json   the scene's mesh nodes ("name" fields)
# Installed as share/bash-completion/completions/pellando, which
# bash-completion loads on first use; or source it from ~/.bashrc.

# The names of `pellando help`'s list.
_pellando_subcommands() {
    "$1" help 2>/dev/null | sed -n 's/^  \([a-z][a-z0-9-]*\) .*/\1/p'
}

# The options of a subcommand, one a line, with the placeholder of their
# value where they take one ("--mesh NAME"), read from its usage lines.
_pellando_options() {
    "$1" help "$2" 2>/dev/null | sed '/^$/q' | grep -o -- '--[a-z][a-z0-9-]*\( [A-Z][A-Za-z0-9._|]*\)\{0,1\}'
    echo --help
}

# The export names of `pellando help call`, and its folder listing `list`.
_pellando_exports() {
    "$1" help call 2>/dev/null | awk '/^Exports/ { on = 1; next } on && /^  [^ ]/ { print $1; next } { on = 0 }'
}

# The mesh node names of a Maya scene, from the program's JSON listing (one
# "name" field a node; Maya's names hold no quote or backslash).
_pellando_meshes() {
    "$1" meshes "$2" --json 2>/dev/null | tr ',{' '\n\n' | sed -n 's/^[[:space:]]*"name":[[:space:]]*"\([^"]*\)".*/\1/p'
}

_pellando() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    [ "$COMP_CWORD" -gt 0 ] && prev=${COMP_WORDS[COMP_CWORD - 1]}
    local program=${COMP_WORDS[0]/#\~/$HOME}
    COMPREPLY=()
    command -v "$program" >/dev/null 2>&1 || return 0
    if [ "$COMP_CWORD" -eq 1 ]; then
        COMPREPLY=($(compgen -W "$(_pellando_subcommands "$program") --version --help" -- "$cur"))
        return 0
    fi
    local sub=${COMP_WORDS[1]} options option
    options=$(_pellando_options "$program" "$sub")

    # The value of an option that takes one.
    local takes=
    while IFS= read -r option; do
        [ "${option%% *}" = "$prev" ] && [ "$option" != "$prev" ] && takes=${option#* }
    done <<<"$options"
    if [ -n "$takes" ]; then
        case "$prev" in
            --mesh)
                # The scene: the first argument ending in .ma before the cursor.
                local i word scene=
                for ((i = 2; i < COMP_CWORD; i++)); do
                    word=${COMP_WORDS[i]}
                    case "$word" in *.ma | *.MA) scene=${word/#\~/$HOME}; break ;; esac
                done
                [ -n "$scene" ] && COMPREPLY=($(compgen -W "$(_pellando_meshes "$program" "$scene")" -- "$cur"))
                ;;
            *)
                case "$takes" in
                    *PATH* | *FILE* | *.*) _pellando_files "$cur" ;;
                esac
                ;;
        esac
        return 0
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(sed 's/ .*//' <<<"$options")" -- "$cur"))
        return 0
    fi
    case "$sub" in
        help) COMPREPLY=($(compgen -W "$(_pellando_subcommands "$program")" -- "$cur")) ;;
        call)
            # The export first, then its files.
            local i named=
            for ((i = 2; i < COMP_CWORD; i++)); do
                case "${COMP_WORDS[i]}" in --library) ((i++)) ;; -*) ;; *) named=1 ;; esac
            done
            if [ -z "$named" ]; then
                COMPREPLY=($(compgen -W "$(_pellando_exports "$program")" -- "$cur"))
            else
                _pellando_files "$cur"
            fi
            ;;
        *) _pellando_files "$cur" ;;
    esac
    return 0
}

# File and folder names, marked as such so that bash quotes them and adds
# the slash of a folder (compopt: bash 4 and later).
_pellando_files() {
    local IFS=$'\n'
    COMPREPLY=($(compgen -f -- "$1"))
    type compopt >/dev/null 2>&1 && compopt -o filenames 2>/dev/null
    return 0
}

complete -F _pellando pellando

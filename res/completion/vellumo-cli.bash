# bash completion for vellumo-cli

# The method texts hold blanks and colons; each is offered as one word, escaped unless the word is quoted.
_vellumo_cli_methods()
{
    local quote=
    [[ $cur == [\"\']* ]] && quote=${cur:0:1}
    local typed=${cur#[\"\']}
    typed=${typed//\\ / }
    local methods=('Whole' 'Range:' 'Mix every:' 'Reverse mix every:' 'Repeat')
    if [[ $typed =~ ^Reverse\ mix\ every:[0-9]+$ ]]; then
        methods=("$typed" "$typed-Reverse page")
    fi
    local IFS=$'\n'
    COMPREPLY=($(compgen -W "${methods[*]}" -- "$typed"))
    if [[ -z $quote ]]; then
        local i
        for i in "${!COMPREPLY[@]}"; do
            COMPREPLY[i]=$(printf '%q' "${COMPREPLY[i]}")
        done
    fi
    # "Range:" and "Mix every:" wait for their numbers.
    if ((${#COMPREPLY[@]} == 1)) && [[ ${COMPREPLY[0]} == *: ]]; then
        compopt -o nospace
    fi
}

_vellumo_cli()
{
    local cur prev words cword
    _init_completion -n := || return

    local inputs='@(pdf|PDF|bmp|BMP|jpg|JPG|jpeg|JPEG|jpe|JPE|gif|GIF|png|PNG|tif|TIF|tiff|TIFF)'

    if ((cword == 1)); then
        COMPREPLY=($(compgen -W 'info plan merge --help --version' -- "$cur"))
        return
    fi

    local command=${words[1]}
    local i
    for ((i = 2; i < cword; i++)); do
        if [[ ${words[i]} == -- ]]; then
            _filedir "$inputs"
            return
        fi
    done

    case $prev in
        -o | --output)
            _filedir pdf
            return
            ;;
        --options)
            _filedir ini
            return
            ;;
        --list)
            _filedir lis
            return
            ;;
        --password)
            return
            ;;
        --method)
            _vellumo_cli_methods
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        case $command in
            info) COMPREPLY=($(compgen -W '--json --password --help --' -- "$cur")) ;;
            plan) COMPREPLY=($(compgen -W '--json --options --list --method --password --help --' -- "$cur")) ;;
            merge) COMPREPLY=($(compgen -W '-o --output --json --options --list --method --password --help --' -- "$cur")) ;;
        esac
        return
    fi

    case $command in
        info | plan | merge) _filedir "$inputs" ;;
    esac
} &&
    complete -F _vellumo_cli vellumo-cli

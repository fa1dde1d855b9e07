# Shared by the window test sessions: bounded waits on a program's output.
# The caller sets $out (the program's output file) and $pid (the program's process).

wait_for() {  # pattern, tenths of a second: true once the output has the pattern
    i=0
    while [ "$i" -lt "$2" ]; do
        grep -q "$1" "$out" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
        i=$((i + 1))
    done
    return 1
}

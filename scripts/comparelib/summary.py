"""The summary printed at the end of a run."""

import json

from .text import MIB


def mib(n):
    return "%.1f" % (n / MIB)


def result_of(case, options):
    """The result the new side answered: the number the program printed, or
    its JSON report's "result"."""
    if options.subcommands:
        try:
            return str(json.loads(case.printed.decode("utf-8"))["result"])
        except (ValueError, KeyError, TypeError, UnicodeDecodeError):
            return "exit %s" % case.status
    return case.printed.split(b":", 1)[0].strip().decode("latin-1") or "exit %s" % case.status


def summary(cases, setup, elapsed):
    options = setup.options
    lines = []
    by_export = {}
    for case in cases:
        by_export.setdefault(case.export, []).append(case)
    lines.append("cases per export and kind:")
    for export in sorted(by_export):
        group = by_export[export]
        kinds = {}
        for case in group:
            kinds[case.kind] = kinds.get(case.kind, 0) + 1
        text = "  %-17s %5d  (%s)" % (export, len(group), ", ".join("%s %d" % kv for kv in sorted(kinds.items())))
        lines.append(text)
        if export == "GetCreases":
            modes = {"g": 0, "s": 0}
            for case in group:
                modes[case.mode] = modes.get(case.mode, 0) + 1
            read = [c for c in group if c.one_meaning is not None]
            lines.append("  %-17s        grouping g %d, s %d; scenes read %d, of them one meaning %d" %
                         ("", modes["g"], modes["s"], len(read), sum(1 for c in read if c.one_meaning)))
        results = {}
        for case in group:
            results[result_of(case, options)] = results.get(result_of(case, options), 0) + 1
        lines.append("  %-17s        results %s" % ("", ", ".join("%s x%d" % kv for kv in sorted(
            results.items(), key=lambda kv: -kv[1]))))
        if options.subcommands:
            lines.append("  %-17s        dry runs %d" % ("", sum(1 for c in group if c.dry_run)))
    large = [c for c in cases if c.kind == "creases-large"]
    if large:
        split, ahead = options.build_facts.mesh_split_from, options.build_facts.scene_copy_ahead_from
        meshes = [c.sizes["mesh"] for c in large]
        scenes = [c.sizes["scene"] for c in large]
        lines.append("large cases: %d; meshes %s-%s MiB (%d of %s MiB or more), scenes %s-%s MiB (%d of %s MiB or more)"
                     % (len(large), mib(min(meshes)), mib(max(meshes)),
                        sum(1 for m in meshes if m >= split), mib(split),
                        mib(min(scenes)), mib(max(scenes)),
                        sum(1 for s in scenes if s >= ahead), mib(ahead)))
        for c in large:
            lines.append("  case %d: mesh %s MiB, scene %s MiB, %s, mode %s; %d runs a side, %.2f s for a pair" %
                         (c.number, mib(c.sizes["mesh"]), mib(c.sizes["scene"]), c.note, c.mode, c.repeats,
                          c.seconds))
    differing = [c for c in cases if c.differences]
    lines.append("%d cases, %d program runs in %.1f s" % (len(cases), sum(2 * c.repeats for c in cases), elapsed))
    if differing:
        lines.append("DIFFERENCES in %d of %d cases: %s" % (len(differing), len(cases),
                                                            ", ".join(str(c.number) for c in differing)))
    else:
        lines.append("all %d cases agreed" % len(cases))
    return lines

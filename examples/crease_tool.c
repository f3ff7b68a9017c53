/* Creases of a mesh into the visible mesh of a Maya scene. */
#include <stdio.h>

#include <pellando_tools.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s MESH.obj SCENE.ma MESH-NODE\n", argv[0]);
        return 2;
    }
    PellandoCreaseOptions options;
    pellando_crease_options_init(&options);
    options.smoothing_groups = 1;
    options.mesh_name = argv[3]; /* "pCube1": the visible mesh under that transform */
    PellandoCreaseReport* report = NULL;
    int result = pellando_transfer_creases(argv[1], argv[2], &options, &report);
    if (!report) { /* a null path, or no memory for the report */
        fprintf(stderr, "%s\n", pellando_error_text(result));
        return 1;
    }
    for (size_t i = 0; i < report->warning_count; ++i)
        fprintf(stderr, "warning: %s\n", report->warnings[i].text);
    if (report->ok)
        printf("%lld crease edges written into %s\n", (long long)report->written, report->scene_mesh_node);
    else
        fprintf(stderr, "%s (%s)\n", report->message, report->error);
    pellando_free_crease_report(report);
    return result > 0 ? 0 : 1;
}

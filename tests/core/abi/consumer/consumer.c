/* A tiny user of an installed zvopix. */
#include <stdio.h>
#include <string.h>

#include <zvopix.h>

/* The record is tested for null before its fields are read. Any mismatch returns 1, and the
   version text is printed after the checks pass. */
int main(void) {
    const VersionRecord* v = zvopixGetLibVersion();
    if (!v || v->versionMajor != 5 || v->versionMinor != 3 || v->buildSeries != 85 ||
        v->buildNumber != 473 || strcmp(v->fileName, "zvopixg6-5.3.dll") != 0) {
        puts("unexpected version record");
        return 1;
    }
    if (StatusOk != 0 || StatusBadCode != -74) return 1;
    printf("zvopix %s\n", v->versionText);
    return 0;
}

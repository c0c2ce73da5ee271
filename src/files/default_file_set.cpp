// The default file set: every path is looked up in the archive layer first
// (a data folder may be replaced by an archive named after it), which hands
// the rest to the plain set.
#include "files/archive_set.h"
#include "files/file_table.h"

const FileFunctionSet& DefaultFileFunctions() { return ArchiveFileFunctions(); }

// The default file set. The archive layer (resource archives named after a
// data folder) stands here in front of the plain set once it exists; until
// then every path is a plain file.
#include "files/file_table.h"
#include "files/plain_file.h"

const FileFunctionSet& DefaultFileFunctions() { return PlainFileFunctions(); }

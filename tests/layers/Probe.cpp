// One include, named when it is compiled: the layer check builds it against one library's include path.
#include GRIDFALL_PROBE_HEADER

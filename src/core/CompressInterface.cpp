/*
 * Defines the compressor base's virtual destructor out of line.
 */
#include "CompressInterface.h"

CompressInterface::~CompressInterface() = default;

#include "AdifReader.h"

#pragma once
// The walks over a molecule's atoms and bonds and over an atom's bonds live
// with the model (they read the default molecule's lists directly).

#include "chem/model/object_walk.h"

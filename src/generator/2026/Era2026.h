#pragma once
#include "GeradorXML.h"

// The SICAP file rules of the 2026 layout: the shared ones, and two element
// names the court spells with "Ppa" where the file names say "PPA".
const TEraLayout& Era2026();

// Numbers typed into the pages' boxes, read for a write.
#pragma once
#include <string>

// The decimal value of typed text; each character that is not a digit is
// reported with "ERROR!", and such text gives -1.
int TypedDecimal(const std::string& text);

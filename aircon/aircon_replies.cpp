#include "aircon/aircon_replies.h"

bool ParseAcStatusReply() { return true; }
bool ParseAcBaudReport() { return true; }
bool ParseAcTrafficDump() { return true; }

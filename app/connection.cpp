// Placeholder until the connect handlers are written.
#include "app/vantor_dlg.h"

void CVantorDlg::OnBnClickedSerialConnect() {}
void CVantorDlg::OnBnClickedNetConnect() {}
void CVantorDlg::OnCbnSelchangeIpList() {}

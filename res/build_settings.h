// Settings of the product build: the maker's texts and the identification
// the tool expects of its controllers. Override any of them with -D.
#pragma once

// Company page: two name lines and the web address of the link.
#ifndef VANTOR_COMPANY_NAME_LINE1
#define VANTOR_COMPANY_NAME_LINE1 "Vantor 灯光控制"
#endif
#ifndef VANTOR_COMPANY_NAME_LINE2
#define VANTOR_COMPANY_NAME_LINE2 "Vantor Lighting Control"
#endif
#ifndef VANTOR_COMPANY_WEB_ADDRESS
#define VANTOR_COMPANY_WEB_ADDRESS "http://www.example.com"
#endif

// Six ASCII characters a controller's discovery answer carries at offset 24.
#ifndef VANTOR_IDENTIFICATION_TAG
#define VANTOR_IDENTIFICATION_TAG "VANTOR"
#endif
// Five ASCII characters: the maker's device name of a listed controller.
#ifndef VANTOR_MAKER_DEVICE_NAME
#define VANTOR_MAKER_DEVICE_NAME "MT-31"
#endif

// Bytes 4..7 of the split air-conditioner test's start and stop commands,
// the value the controller expects with them.
#ifndef VANTOR_AIRTEST_KEY
#define VANTOR_AIRTEST_KEY 0x5A, 0xA5, 0x3C, 0xC3
#endif

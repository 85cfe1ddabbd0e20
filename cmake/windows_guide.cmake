# Makes one guide for the lab, in the zip (LISEZMOI.txt in French, README.txt
# in English), from its plain-text source and the probe's channel guide in
# its language; run at build time, once the guide is printed:
#   cmake -DSOURCE=src -DCHANNEL_GUIDE=file -DVERSION=x.y.z -DOUTPUT=out -P
# UTF-8 with CR LF and a byte order mark, so that Notepad shows it as
# written: Notepad before Windows 10 1903 reads a file without the mark as
# the ANSI code page and garbles the accents. The sources have no mark. The
# package checks compare both channel guides with what the zip's probe
# prints.
file(READ ${SOURCE} text)
file(READ ${CHANNEL_GUIDE} TES2730_CHANNEL_GUIDE)
set(PROJECT_VERSION ${VERSION})
string(CONFIGURE "${text}" text @ONLY)
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 byte_order_mark)
file(WRITE ${OUTPUT} "${byte_order_mark}${text}")

# The real PC's platform and the programs over it, for dos/Makefile (which includes this file
# after its own rules: it uses ROOT, OUT, object and dos_exe from there).
#
# REALPC_OBJECTS  the platform interface on the real PC (src/realpc/platform) and the text files
#                 it shares with the emulated PC
# PROBE.EXE       the platform probe (tests/realpc/platform_probe.h): its screen in DOSBox
#                 against the emulated PC's (tests/realpc/realpc_check.sh probe)
# SERVICES.EXE    the DOS, BIOS, mouse and EMS services as DOSBox answers them
#                 (tests/realpc/realpc_check.sh services)
REALPC_SOURCES := $(wildcard $(ROOT)/src/realpc/platform/pc/*.cpp) \
  $(ROOT)/src/pc/platform/pc/dos_text_files.cpp
REALPC_OBJECTS := $(call object,$(REALPC_SOURCES))

PROBE_OBJECTS := $(call object,$(ROOT)/tests/realpc/platform_probe.cpp \
  $(ROOT)/tests/realpc/dos/probe_main.cpp)
$(PROBE_OBJECTS): DOS_INCLUDES += -I$(ROOT)/tests/realpc
$(eval $(call dos_exe,PROBE,$(PROBE_OBJECTS) $(REALPC_OBJECTS)))
.PHONY: probe services
probe: $(OUT)/PROBE.EXE

SERVICES_OBJECTS := $(call object,$(ROOT)/tests/realpc/dos/services_main.cpp)
$(eval $(call dos_exe,SERVICES,$(SERVICES_OBJECTS) $(REALPC_OBJECTS)))
services: $(OUT)/SERVICES.EXE

# The program's entry and screens (app/ but the host entry) for the TALMOR.EXE link.
TALMOR_PROGRAM_SOURCES := $(ROOT)/src/realpc/program/dos_main.cpp \
  $(addprefix $(ROOT)/app/,program.cpp main_menu.cpp fields_menu.cpp system_screen.cpp \
  manual_reader.cpp)
TALMOR_PROGRAM_OBJECTS := $(call object,$(TALMOR_PROGRAM_SOURCES))
$(TALMOR_PROGRAM_OBJECTS): DOS_INCLUDES += -I$(ROOT)/app

-include $(REALPC_OBJECTS:.o=.d) $(PROBE_OBJECTS:.o=.d) $(SERVICES_OBJECTS:.o=.d) \
  $(TALMOR_PROGRAM_OBJECTS:.o=.d)

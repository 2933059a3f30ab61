# The overlay link of a DOS program, for dos/Makefile (included after its rules: it uses ROOT,
# OUT, CXX, LD, PYTHON, object, CRT0, TOOLKIT_OBJECTS, RUNTIME_OBJECTS, DOS_LDFLAGS, STACK_SIZE).
#
# $(call dos_overlay_exe,NAME,OBJECTS[,STACK_SIZE]) makes NAME.EXE and NAME.OVR from the start-up, OBJECTS,
# the toolkit, the run time and the overlay manager, grouped as dos/overlays.conf says
# (tools/dos/overlay_link.py: stubs, linker script from dos/small.ld, segment checks, signature;
# the link keeps its relocations (-q) so that the check of the stubs can read them).
OVERLAY_LINK := $(ROOT)/tools/dos/overlay_link.py
OVERLAY_CONFIG ?= $(ROOT)/dos/overlays.conf
OVERLAY_OBJECTS := $(call object,$(wildcard $(ROOT)/src/realpc/overlays/*.cpp)) \
  $(patsubst $(ROOT)/%.S,$(OUT)/obj/%.o,$(wildcard $(ROOT)/src/realpc/overlays/*.S))

define dos_overlay_exe
$(OUT)/$(1).link/objects.list: $(CRT0) $(2) $(TOOLKIT_OBJECTS) $(RUNTIME_OBJECTS) \
    $(OVERLAY_OBJECTS) $(OVERLAY_CONFIG) $(ROOT)/dos/small.ld $(OVERLAY_LINK) \
    $(ROOT)/tools/dos/elf32.py
	$(PYTHON) $(OVERLAY_LINK) prepare --config $(OVERLAY_CONFIG) --template $(ROOT)/dos/small.ld \
	  --out $(OUT)/$(1).link $(CRT0) $(2) $(TOOLKIT_OBJECTS) $(RUNTIME_OBJECTS) $(OVERLAY_OBJECTS)
	$(CXX) -m16 -c $(OUT)/$(1).link/overlay_stubs.S -o $(OUT)/$(1).link/overlay_stubs.o
$(OUT)/$(1).EXE: $(OUT)/$(1).link/objects.list $(ROOT)/tools/dos/mz_link.py
	$(LD) $(DOS_LDFLAGS_BASE) --defsym=__stack_size=$(or $(3),$(STACK_SIZE)) -q -T $(OUT)/$(1).link/overlays.ld -Map=$(OUT)/$(1).map -o $(OUT)/$(1).elf \
	  $$$$(cat $(OUT)/$(1).link/objects.list) $(OUT)/$(1).link/overlay_stubs.o
	$(PYTHON) $(OVERLAY_LINK) finish --elf $(OUT)/$(1).elf --ovr $(OUT)/$(1).OVR \
	  --exe-elf $(OUT)/$(1).exe.elf --data-reserve $(or $(3),$(STACK_SIZE)) --config $(OVERLAY_CONFIG)
	$(PYTHON) $(ROOT)/tools/dos/mz_link.py $(OUT)/$(1).exe.elf $$@
$(OUT)/$(1).OVR: $(OUT)/$(1).EXE
endef

-include $(OVERLAY_OBJECTS:.o=.d)

# Fails unless the text of SOURCE appears whole in DOC.
file(READ "${DOC}" doc_text)
file(READ "${SOURCE}" source_text)
string(FIND "${doc_text}" "${source_text}" found_at)
if(found_at EQUAL -1)
  message(FATAL_ERROR "${DOC} does not hold the text of ${SOURCE}: copy the program into the page again")
endif()

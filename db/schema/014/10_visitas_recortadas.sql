-- The exit stamp finds a visit by its keys trimmed and folded (other programs
-- write the rows, blanks around the keys at times): the visit's index keeps
-- them that way.
DROP INDEX IX_CONTROL_ACCESO_VISITA;
CREATE INDEX IX_CONTROL_ACCESO_VISITA ON CONTROL_ACCESO (UPPER(TRIM(USUARIO)), UPPER(TRIM(MAQUINA)), UPPER(TRIM(FORMULARIO)));

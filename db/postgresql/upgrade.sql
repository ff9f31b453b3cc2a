-- Brings a database made by an earlier version of schema.sql up to date; run each statement once,
-- on a database that lacks what it adds (init-db makes new databases complete).

-- A stored form keeps the path of the page that committed it.
ALTER TABLE FormValidator ADD COLUMN PagePath varchar COLLATE case_insensitive NULL
    CONSTRAINT "FormValidator.PagePath varchar(400)" CHECK (length(PagePath) <= 400);
